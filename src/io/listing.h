// The file listing shown before each file question: the names in one folder
// that match a pattern, sorted, one per line. No command interpreter is run.
#pragma once
#include <string>
#include <vector>

// Names matching `pattern`, a folder part (optional, ending in '/') and a
// name part with '*' and '?' wildcards, e.g. "games/*.chs" or "*.pgn".
// Folders are left out; a folder that cannot be read gives no names.
std::vector<std::string> list_matching_files(const std::string &pattern);

// Prints list_matching_files(pattern), one name a line.
void list_directory(const std::string &pattern);

// True when `name` matches the wildcard pattern `wild` ('*' any run, '?' one
// character), case-sensitively.
bool wildcard_match(const char *wild, const char *name);
