// An open C file that closes itself, and the test that a path is a file to read.
#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// True when `path` names a plain file. A folder of that name opens but reads
// as empty, and a pipe would wait for a writer: neither is a file to read.
inline bool is_plain_file(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}
