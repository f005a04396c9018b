#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Posted (no object) when quiet mode turned on or off, or came into or out of force.
inline constexpr const char* HTQuietModeStatusChangedNotification = "HTQuietModeStatusChangedNotification";

// What the bulletin sounds know of quiet mode: 0 off, 1 on but not in force now (outside its
// scheduled hours), 2 on and in force. Made when the user first sets quiet mode.
class HTBulletinSoundController : public FNObject {
public:
    static std::shared_ptr<HTBulletinSoundController> sharedInstance();
    static std::shared_ptr<HTBulletinSoundController> sharedInstanceIfExists();

    int quietModeState() const { return quietModeState_; }
    void setQuietModeState(int state);

private:
    int quietModeState_ = 0;
};
