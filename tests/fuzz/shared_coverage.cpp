// Built without coverage instrumentation: an instrumented file that names the
// counter section's bounds gets its own renamed copies of them instead.
#include "shared_coverage.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
// Bounds of the section holding every instrumented object's counters.
extern std::uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern std::uint8_t __stop___sancov_cntrs[] __attribute__((weak));
}

namespace {
std::uint8_t *shared = nullptr;
std::size_t bytes = 0;
}  // namespace

void shared_coverage_init() {
  if (+__start___sancov_cntrs == nullptr || +__stop___sancov_cntrs <= +__start___sancov_cntrs) return;
  bytes = static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
  void *mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    std::perror("mmap");
    std::abort();
  }
  shared = static_cast<std::uint8_t *>(mapping);
}

void shared_coverage_publish() {
  if (bytes > 0) std::memcpy(shared, __start___sancov_cntrs, bytes);
}

void shared_coverage_collect() {
  if (bytes > 0) std::memcpy(__start___sancov_cntrs, shared, bytes);
}
