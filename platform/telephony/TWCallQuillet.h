#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <memory>
#include <string>

// The activity types of calls continued from another device.
inline constexpr const char* kTWCallQuilletActivityType = "com.varnel.phone.callquillet";
inline constexpr const char* kTWCallQuilletVideoActivityType = "com.varnel.phone.callquillet.video";

bool TWIsCallQuilletActivityType(const std::string& activityType);
// Whether a call continued from another device may be offered here now.
bool TWShouldShowCallQuillet();

// The simulated telephony side of call continuation, for tests: whether calls may be offered.
class TWCallQuilletSimulation : public FNObject {
public:
    static std::shared_ptr<TWCallQuilletSimulation> sharedInstance();
    void setShouldShowCallQuillet(bool show) { show_ = show; }
    bool shouldShowCallQuillet() const { return show_; }

private:
    std::atomic<bool> show_ = true;
};
