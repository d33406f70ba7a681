#include "io/output_mode.h"

OutputMode output_mode = OutputMode::console;
