// The one record through which a front end ends a search from outside.
#include "search/stop.h"

SearchStop search_stop;
