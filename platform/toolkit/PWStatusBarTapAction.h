#pragma once

#include "toolkit/PWAction.h"

#include <cstdint>

inline constexpr int PWActionTypeStatusBarTap = 9;

// An application's own status bar was tapped where its style asks the system to act (a
// double-height band): the application tells its host which style the person tapped.
class PWStatusBarTapAction : public PWAction {
public:
    explicit PWStatusBarTapAction(std::int64_t statusBarStyle)
        : PWAction(FNValue::dictionary({{"statusBarStyle", statusBarStyle}})), statusBarStyle_(statusBarStyle)
    {
    }
    int actionType() const override { return PWActionTypeStatusBarTap; }
    std::int64_t statusBarStyle() const { return statusBarStyle_; }

private:
    const std::int64_t statusBarStyle_;
};
