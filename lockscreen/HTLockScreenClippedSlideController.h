#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class HTAppStatusBarSettingsAssertion;
class HTDisableAppStatusBarAlphaChangesAssertion;
class HTFakeStatusBarView;
class HTLockScreenViewController;
class PWView;

// Shows a view (an application's layout, the lock screen's own scroll view) only in the strip the
// lock screen has left as it slides up or back down: the view stays put on screen while a
// clipping window grows from the bottom edge by the distance slid. Optionally moves the lock
// screen's foreground with it, draws a status bar on the sliding lock screen and holds the
// shell's status bar steady meanwhile. One controller serves one slide.
class HTLockScreenClippedSlideController : public FNObject {
public:
    // Called with a slide position: 0 the lock screen at rest, -height fully slid up.
    using Stepper = std::function<void(double position)>;
    using Animator = std::function<void(const Stepper& stepper, const std::function<void()>& completion)>;

    explicit HTLockScreenClippedSlideController(std::shared_ptr<HTLockScreenViewController> lockscreenVC);
    ~HTLockScreenClippedSlideController() override;

    const std::shared_ptr<PWView>& viewToClip() const { return viewToClip_; }
    void setViewToClip(const std::shared_ptr<PWView>& view);

    // Transition 0 uncovers (0 to -height); any other covers again (-height to 0). Nothing at all
    // happens without an animator.
    void performTransitionWithAnimator(int transition, const Animator& animator);
    void performTransitionDurationDelayCompletion(int transition, double duration, double delay,
                                                  std::function<void()> completion);
    void cleanupIfNecessary();

    bool cleanupManually() const { return cleanupManually_; }
    void setCleanupManually(bool flag) { cleanupManually_ = flag; }
    bool wantsFakeStatusBar() const { return wantsFakeStatusBar_; }
    void setWantsFakeStatusBar(bool flag) { wantsFakeStatusBar_ = flag; }
    bool shouldSlideLockScreenView() const { return shouldSlideLockScreenView_; }
    void setShouldSlideLockScreenView(bool flag) { shouldSlideLockScreenView_ = flag; }
    bool hidesHearthStatusBarInitially() const { return hidesHearthStatusBarInitially_; }
    void setHidesHearthStatusBarInitially(bool flag) { hidesHearthStatusBarInitially_ = flag; }

    const std::shared_ptr<PWView>& clippingView() const { return clippingView_; }
    const std::shared_ptr<HTFakeStatusBarView>& fakeStatusBar() const { return fakeStatusBar_; }

private:
    Stepper _stepperForTransition(int transition);
    std::function<void()> _completionForTransition(int transition);
    void _setupAndAddFakeStatusBarIfNecessary();
    void _cleanup();
    void placeAt(double position, const FNRect& bounds);

    std::shared_ptr<HTLockScreenViewController> lockscreenVC_;
    std::shared_ptr<PWView> clippingView_;
    std::shared_ptr<PWView> viewToClip_;
    std::shared_ptr<PWView> statusBarContainer_;
    std::shared_ptr<HTFakeStatusBarView> fakeStatusBar_;
    std::shared_ptr<HTDisableAppStatusBarAlphaChangesAssertion> statusBarAssertion_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    bool wantsFakeStatusBar_ = false;
    bool shouldSlideLockScreenView_ = false;
    bool cleanupManually_ = false;
    bool needsCleanup_ = false;
    bool hidesHearthStatusBarInitially_ = false;
};
