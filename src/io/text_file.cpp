// Whole-file writes through a temporary file and a rename.
#include "io/text_file.h"

#include <unistd.h>

#include <cstdio>

#include "io/file_handle.h"

bool write_text_file(const std::string &path, const std::string &text) {
  const std::string temporary = path + ".tmp";
  FileHandle handle = open_for_writing(temporary, "wb");
  if (!handle) return false;
  std::FILE *f = handle.release();
  // On the disk before the rename, so that a crash leaves the old file or the new.
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                 fsync(fileno(f)) == 0;
  written = std::fclose(f) == 0 && written;
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}
