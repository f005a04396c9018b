#pragma once

#include <cstdint>

// Moves on at every FNDevice::setRootPath: a lock-free way for a cache of facts read from the
// device (asked for hundreds of times a launch) to see that the root may have changed, and only
// then fetch and compare the root's path.
std::uint64_t FNDeviceRootGeneration();
