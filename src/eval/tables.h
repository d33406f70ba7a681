// Evaluation tables, filled once at start-up.
#pragma once

void init_eval_tables();
