// Position keys and the transposition table.
#include "board/hashtable.h"

void init_keys() {}
