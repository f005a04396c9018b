#pragma once

#include "car/HTUIAurigaStartupAnimation.h"

#include <memory>

class PWStatusBar;
class SHSceneContextHostManager;

// Brings a car application in from the lock-out screen: once the application's car scene exists
// (and has shown its first contexts, 3.0 s at most) its live picture grows down to full size and
// fades in on a spring with a stand-in status bar; a scene destroyed instead, or an application that stops running, ends it
// as failed at once, and a scene that has not come within the same 3.0 s ends it as failed then.
class HTUIAurigaStartupToAppAnimation : public HTUIAurigaStartupAnimation {
public:
    static constexpr double kSceneContextsTimeout = 3.0;
    static constexpr double kFromViewFadeDuration = 0.3;

    using HTUIAurigaStartupAnimation::HTUIAurigaStartupAnimation;

    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    const std::shared_ptr<PWStatusBar>& fakeStatusBar() const { return fakeStatusBar_; }

protected:
    // HTUIAnimationController
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _applicationDependencyStateChanged() override;
    void _setupStartDependencies() override;
    void _startTransactionDependencyDidComplete(const std::shared_ptr<GWTransaction>& dependency, bool succeeded) override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

    // The live picture; nil without a scene.
    virtual std::shared_ptr<PWView> _createViewToAnimate();
    virtual void _disableHosting();
    void _reallyPrepareAnimation();
    void _finishedAnimation(bool success);
    const std::shared_ptr<SHSceneContextHostManager>& contextHostManager() const { return contextHostManager_; }

private:
    std::shared_ptr<SHSceneContextHostManager> contextHostManager_;
    std::shared_ptr<PWView> viewToAnimate_;
    std::shared_ptr<PWStatusBar> fakeStatusBar_;
    bool prepared_ = false;
    bool finished_ = false;
};
