// The form the program's output takes: the console's own, or the xboard or
// UCI protocol's once a GUI has asked for it. Every output that differs
// between the forms asks which one is on.
#pragma once

enum class OutputMode { console, xboard, uci };

// Set by the xboard or uci command and never cleared.
extern OutputMode output_mode;
