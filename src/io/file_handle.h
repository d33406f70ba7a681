// An open C file that closes itself, and the tests that a path is a file to
// read or a place to write one.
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

// Opens `path` for writing with `mode` ("w" or "wb"), or gives null. A path
// that exists and is no plain file is refused before it is opened: opening a
// pipe for writing would wait for a reader, and a folder cannot be written.
inline FileHandle open_for_writing(const std::string &path, const char *mode) {
  std::error_code error;
  const std::filesystem::file_status st = std::filesystem::status(path, error);
  if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) return FileHandle{};
  return FileHandle(std::fopen(path.c_str(), mode));
}
