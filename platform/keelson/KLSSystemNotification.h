#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Posts a system-wide notification on behalf of the server; with a state, the name's state is set
// first, so an observer reading it on delivery sees the new one.
void KLSPostSystemNotification(const std::string& name, std::optional<std::uint64_t> state = std::nullopt);
