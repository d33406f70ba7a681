// The computer's move ("comp", hints and automatic play).
#pragma once
#include "front/state.h"

void comp_command(FrontState &fs);
