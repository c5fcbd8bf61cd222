#pragma once

#include "cli/environment.hpp"

namespace ferrolink::cli {

/// Holds each of standard input, output and error that the program was started without (a closed
/// descriptor) open on /dev/null for reading only: no file or cable the program opens takes its
/// number, where what is printed would land in it, and printing there still fails.
void holdClosedStandardDescriptors();

/// The status the program ends with once its output is out: `status`, unless standard output or
/// standard error could not be written (or flushed now), which turns a success into
/// ExitCode::outputLost. Says so on standard error while that can still be written. What the
/// command did stays done.
int statusAfterOutput(int status, const Console& console);

}  // namespace ferrolink::cli
