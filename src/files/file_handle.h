// An open C file that closes itself.
#pragma once
#include <cstdio>
#include <memory>

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;
