// The one output mode of the run.
#include "io/output_mode.h"

OutputMode output_mode = OutputMode::console;
