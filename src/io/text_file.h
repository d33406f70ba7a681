// Writing a whole text file safely: under a temporary name first, then
// renamed over the old file, so that a failed or interrupted write never
// leaves half a file behind.
#pragma once
#include <string>

// True when `text` now is the whole content of `path`; on failure the old
// file (if any) is untouched and no temporary file is left.
bool write_text_file(const std::string &path, const std::string &text);
