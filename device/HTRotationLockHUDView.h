#pragma once

#include "core/HTHUDView.h"

// The rotation-lock HUD: a padlock, closed while the orientation is locked.
class HTRotationLockHUDView : public HTHUDView {
public:
    HTRotationLockHUDView() : HTHUDView(0) {}
    static std::shared_ptr<HTRotationLockHUDView> rotationLockHUDView();

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

private:
    void _updateImage() { setImage(imageNamed(locked_ ? "locked" : "unlocked")); }

    bool locked_ = false;
};

// Shows the rotation-lock HUD when the side switch locks or frees the orientation. Main thread.
class HTRotationLockHUDController {
public:
    static void activateWithLocked(bool locked);
};
