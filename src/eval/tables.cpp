// Evaluation tables.
#include "eval/tables.h"

void init_eval_tables() {}
