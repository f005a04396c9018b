#pragma once

#include <cstdint>
#include <string>

// A byte count as the update alerts word it, in decimal units of the current locale ("16.8 MB").
std::string HTSoftwareUpdateSizeString(std::uint64_t bytes);
