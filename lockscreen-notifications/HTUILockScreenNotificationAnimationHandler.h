#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FNDispatchGroup;
class HTLockScreenViewController;
class LYDisplayLink;

// Animates the lock screen away when the user unlocks while notifications are listed: the list
// slides off the top, the top grabber follows once the list has passed it, the rest fades, the
// status bar's clock comes back with a crossfade, and the caller's animation runs alongside; one
// completion when every part has ended. With reduced motion the lock screen only fades. One run
// per handler; each part leaves the group of the run it belongs to.
class HTUILockScreenNotificationAnimationHandler : public FNObject {
public:
    using AdditionalAnimations = std::function<void(double delay, std::function<void(bool finished)> completion)>;
    using Completion = std::function<void(bool finished)>;
    static constexpr double kClockReturnDelay = 0.79;
    static constexpr double kClockCrossfadeDuration = 0.25;
    static constexpr double kAdditionalAnimationsDelay = 0.125;
    static constexpr double kContentFadeDelay = 0.21;

    explicit HTUILockScreenNotificationAnimationHandler(std::shared_ptr<HTLockScreenViewController> lockScreenViewController);
    ~HTUILockScreenNotificationAnimationHandler() override;

    // The completion is called once on the main queue with true when all parts have finished,
    // or at once with false without a lock screen.
    void performAnimationWithAdditionalAnimationsCompletion(AdditionalAnimations additionalAnimations, Completion completion);

    const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController() const { return lockScreenViewController_; }
    const std::shared_ptr<LYDisplayLink>& displayLink() const { return displayLink_; }
    const std::shared_ptr<FNDispatchGroup>& dispatchGroup() const { return dispatchGroup_; }

private:
    void _displayLinkDidFire();
    // Stops waiting for the list and slides the grabber, for the run that waited.
    void slideTopGrabber();
    void setRelinquishGeometries(bool relinquish);

    const std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    std::shared_ptr<LYDisplayLink> displayLink_;
    std::shared_ptr<FNDispatchGroup> displayLinkGroup_;
    std::shared_ptr<FNDispatchGroup> dispatchGroup_;
};
