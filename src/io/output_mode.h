// The form the program's output takes: the console's own, or the xboard
// protocol's once a GUI has asked for it. Every output that differs between
// the forms asks which one is on.
#pragma once

enum class OutputMode { console, xboard };

// Set by the xboard command and never cleared.
extern OutputMode output_mode;
