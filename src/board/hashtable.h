// Position keys and the transposition table.
#pragma once

// Fills the random key tables from the process-wide generator.
void init_keys();
