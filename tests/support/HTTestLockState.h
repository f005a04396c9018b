#pragma once

#include "foundation/FNValue.h"
#include "hearthfoundation/HTFDeviceLockController.h"

#include <initializer_list>
#include <string>
#include <utility>

// A device-lock state with the passcode set, kept as the device keeps it (its digest), and the
// extra entries.
inline FNValue HTLockStateWithPasscode(const std::string& passcode,
                                       std::initializer_list<std::pair<const std::string, FNValue>> extras = {})
{
    FNValue state = HTFDeviceLockController::lockStateForPasscode(passcode);
    for (const auto& [key, value] : extras)
        state.set(key, value);
    return state;
}
