// The file listing shown before each file question.
#include "io/listing.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

bool wildcard_match(const char *wild, const char *name) {
  // Iterative match with one back-track point for the last '*'.
  const char *star = nullptr;
  const char *resume = nullptr;
  while (*name != '\0') {
    if (*wild == '*') {
      // The star first stands for no characters; `resume` marks where the name goes on after it.
      star = wild++;
      resume = name;
    } else if (*wild == '?' || *wild == *name) {
      ++wild;
      ++name;
    } else if (star != nullptr) {
      // On a mismatch the last star takes one more character and the text after it is tried again.
      // With "*.chs" and "a.b.chs", the first "." matches but "c" fails against "b", so the star
      // grows until it covers "a.b".
      wild = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*wild == '*') ++wild;
  return *wild == '\0';
}

std::vector<std::string> list_matching_files(const std::string &pattern) {
  std::vector<std::string> names;
  const std::size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
  const std::string wild = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "/" : folder, ec);
  if (ec) return names;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code type_ec;
    // When the type cannot be read this gives false, so the entry is still listed; its own error
    // code keeps that failure from ending the loop.
    if (it->is_directory(type_ec)) continue;
    const std::string name = it->path().filename().string();
    if (wildcard_match(wild.c_str(), name.c_str())) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void list_directory(const std::string &pattern) {
  for (const std::string &name : list_matching_files(pattern)) std::printf("%s\n", name.c_str());
}
