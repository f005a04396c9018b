#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>

class HTUIAnimationController;
class HTWorkspaceAlert;
class HTWorkspaceAlertTransitionContext;
class SHDisplayLayoutTransition;

// The base of the transactions that put a full-screen alert on the main display, over the
// applications or over another alert: one display-layout transition from begin to completion,
// the chosen animation run as a child that holds "animationFinished" until it ends, and the
// applications' scenes laid out afresh in a child layout transaction.
class HTAlertWorkspaceTransaction : public HTMainWorkspaceTransaction, public HTUIAnimationControllerObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";

    explicit HTAlertWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTAlertWorkspaceTransaction() override;

    const std::shared_ptr<HTUIAnimationController>& animation() const { return animation_; }
    const std::shared_ptr<SHDisplayLayoutTransition>& layoutTransition() const { return layoutTransition_; }

protected:
    void _willBegin() override;
    void _didComplete() override;

    const std::shared_ptr<HTWorkspaceAlertTransitionContext>& _alertContext() const;
    bool _isFromMainSwitcher() const;
    void _updateSceneLayout();
    void _setAnimation(std::shared_ptr<HTUIAnimationController> animation) { animation_ = std::move(animation); }
    // With an animation: holds "animationFinished", observes it and runs it; without: lays the
    // scenes out at once.
    void _runAnimationOrUpdateSceneLayout();
    void _cleanUpAnimation();

private:
    std::shared_ptr<HTUIAnimationController> animation_;
    std::shared_ptr<SHDisplayLayoutTransition> layoutTransition_;
};
