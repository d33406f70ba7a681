// The process-wide random generator: values 0..32767, seeded from the clock
// at start-up (or from VARNHOLT_SEED) and by the xboard "random" command.
#pragma once
#include <cstdint>

constexpr int RANDOM_MAX = 32767;

void random_seed(std::uint32_t seed);
int random_next();
// Seeds from VARNHOLT_SEED when it holds a number, otherwise from the clock.
void random_seed_from_environment_or_clock();
