#pragma once

#include "car/HTUIAurigaScreenAnimationController.h"

#include <memory>

// Base of the animations that leave the car's lock-out view once the car screen becomes usable
// (or its lock-out changes): they animate in the lock-out window and keep car banners away from
// their begin, before they wait for anything, to their clean-up (the base resumes them).
class HTUIAurigaStartupAnimation : public HTUIAurigaScreenAnimationController {
public:
    HTUIAurigaStartupAnimation(std::shared_ptr<PWView> fromLockoutView, std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    // The application may be nil.
    HTUIAurigaStartupAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<PWView> fromLockoutView,
                               std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

    // The previous lock-out mode's view; may be nil.
    const std::shared_ptr<PWView>& fromLockoutView() const { return fromLockoutView_; }

protected:
    // HTUIAnimationController
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _cancelAnimation() override;
    // GWTransaction
    void _begin() override;

private:
    std::shared_ptr<PWView> fromLockoutView_;
};
