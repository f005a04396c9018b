#pragma once

#include <cstdint>

// The process recording audio, as the shell publishes it for every process and across its own
// restarts (0 for none).
void HTSSetNowRecordingPid(std::int32_t pid);
std::int32_t HTSGetNowRecordingPid();
