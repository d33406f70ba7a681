// Helpers shared by the fuzz targets: a scratch folder to work in, files
// written from the fuzzer's bytes, and a check that stops with a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes a fresh temporary folder with "games" and "tests" in it; returns its
// path.
std::string make_scratch_folder();

// While it lives, the working folder is one scratch folder made once per
// process; the fuzzer's own relative paths stay valid between runs.
struct InScratchFolder {
  InScratchFolder();
  ~InScratchFolder();
  InScratchFolder(const InScratchFolder &) = delete;
  InScratchFolder &operator=(const InScratchFolder &) = delete;
  std::string previous;
};
void write_file(const std::string &path, const std::uint8_t *data, std::size_t size);
void write_file(const std::string &path, const std::string &text);

// A broken invariant: prints what failed and aborts, so that the fuzzer keeps
// the input that caused it.
[[noreturn]] void invariant_failed(const char *what);
#define FUZZ_CHECK(condition)                            \
  do {                                                   \
    if (!(condition)) invariant_failed(#condition);      \
  } while (0)

// True when `m` is one of the legal moves of `side` on `b` (squares, castling
// kind and promotion piece compared), given the castling rights and the
// previous move.
struct Board;
struct MoveRec;
struct CastleRights;
bool is_legal_move(Board &b, int side, const CastleRights &rights, const MoveRec *previous, const MoveRec &m);
