#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FNLogCapture;

// How many lines a capture holds, and its lines from the one at first on (none past the end): a
// reader that follows a long capture reads only what came since it last looked, not all of it.
std::size_t FNLogCaptureLineCount(const FNLogCapture& capture);
std::vector<std::string> FNLogCaptureLinesFrom(const FNLogCapture& capture, std::size_t first);
