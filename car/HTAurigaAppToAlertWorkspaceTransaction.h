#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "car/HTAurigaWorkspaceTransaction.h"

#include <memory>

class HTAlert;
class HTUIAnimationController;
class HTWorkspaceAlert;
class HTWorkspaceApplication;

// Puts a full-screen alert on the car screen over what it shows: over the launcher at once (or
// with a short fade of the car's top display when the alert asks to animate the others), over a
// car application by zooming the application down first when the alert asks for that.
class HTAurigaAppToAlertWorkspaceTransaction : public HTAurigaWorkspaceTransaction, public HTUIAnimationControllerObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";
    static constexpr double kLauncherFactoryDuration = 0.25;

    explicit HTAurigaAppToAlertWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    std::shared_ptr<HTAlert> alert() const;
    const std::shared_ptr<HTWorkspaceApplication>& topApplication() const { return topApplication_; }
    const std::shared_ptr<HTUIAnimationController>& animation() const { return animation_; }
    bool isFromAurigaLauncher() const { return fromAurigaLauncher_; }

    // HTUIAnimationControllerObserver
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller, bool willAnimate) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

    std::string debugDescription() const override;

protected:
    void _begin() override;
    void _didComplete() override;

private:
    std::shared_ptr<HTWorkspaceAlert> activatingAlert_;
    std::shared_ptr<HTWorkspaceApplication> topApplication_;
    std::shared_ptr<HTUIAnimationController> animation_;
    bool animatedAppDeactivation_ = false;
    bool fromAurigaLauncher_ = false;
};
