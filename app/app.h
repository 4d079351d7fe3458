#pragma once
#include "app/options.h"

namespace tc {
// Runs the game until it quits or the frame limit; returns the process exit code.
int run_app(const Options& options);
}  // namespace tc
