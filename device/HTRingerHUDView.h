#pragma once

#include "core/HTHUDView.h"

// The ringer HUD the ringer switch shows: the bell, struck through when silent, with the
// ringtone volume's blocks while the ringer is on.
class HTRingerHUDView : public HTHUDView {
public:
    HTRingerHUDView() : HTHUDView(0) {}
    static std::shared_ptr<HTRingerHUDView> ringerHUDView();

    bool isSilent() const { return silent_; }
    void setSilent(bool silent);

private:
    void _updateSilentImage();

    bool silent_ = false;
};

// Shows the ringer HUD when the ringer switch moves. Main thread.
class HTRingerHUDController {
public:
    // 1 ringer on, 0 silent.
    static void activate(int state);
};
