// Alpha-beta search and quiescence.
#include "search/alphabeta.h"

SearchState search_state{};
