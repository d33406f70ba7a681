// Scratch folder and file helpers of the fuzz targets.
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

std::string make_scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnholt-fuzz-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    std::perror("scratch folder");
    std::abort();
  }
  std::filesystem::path folder = buffer.data();
  std::filesystem::create_directory(folder / "games");
  std::filesystem::create_directory(folder / "tests");
  return folder.string();
}

InScratchFolder::InScratchFolder() : previous(std::filesystem::current_path().string()) {
  static const std::string scratch = make_scratch_folder();
  if (chdir(scratch.c_str()) != 0) invariant_failed("cannot enter the scratch folder");
}

InScratchFolder::~InScratchFolder() {
  if (chdir(previous.c_str()) != 0) invariant_failed("cannot leave the scratch folder");
}

void write_file(const std::string &path, const std::uint8_t *data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

void write_file(const std::string &path, const std::string &text) {
  write_file(path, reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
}

void invariant_failed(const char *what) {
  std::fprintf(stderr, "\nINVARIANT FAILED: %s\n", what);
  std::abort();
}
