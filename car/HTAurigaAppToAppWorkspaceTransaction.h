#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "car/HTAurigaToAppWorkspaceTransaction.h"

#include <memory>

class HTUIAnimationController;
class HTApplication;
class HTWorkspaceApplication;

// The car screen following an application change of the main display: the car animation chosen
// by what the car shows before and after (its launcher, an application, now playing) runs when
// the car layout is performed, and the car's top display changes at the animation's commit.
class HTAurigaAppToAppWorkspaceTransaction : public HTAurigaToAppWorkspaceTransaction, public HTUIAnimationControllerObserver {
public:
    explicit HTAurigaAppToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    // The car's previous primary entity; nil when the car showed its launcher.
    std::shared_ptr<HTWorkspaceEntity> fromEntity() const;
    const std::shared_ptr<HTUIAnimationController>& _animation() const { return animationController_; }
    // A hook for the variants that wait for the main display's application.
    virtual void _noteWillActivateApplicationOnMainScreenUnderLock(const std::shared_ptr<HTWorkspaceApplication>& application, bool underLock)
    {
        (void)application;
        (void)underLock;
    }

    // HTUIAnimationControllerObserver
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller, bool willAnimate) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;
    // HTMainScreenApplicationSceneTransactionObserver
    void mainScreenApplicationSceneWillCommit(const std::shared_ptr<SHScene>& scene) override;

    std::string debugDescription() const override;

protected:
    void _performTransition() override { _doCommit(); }
    virtual void _doCommit() { _beginAnimation(); }
    void _beginAnimation();
    virtual std::shared_ptr<HTUIAnimationController> _setupAnimationFromTo(const std::shared_ptr<HTWorkspaceEntity>& from,
                                                                           const std::shared_ptr<HTWorkspaceEntity>& to);
    // The car animations of each change ("from app" and "to app" are the entities' applications).
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToApp(const std::shared_ptr<HTWorkspaceApplication>& fromApp,
                                                                               const std::shared_ptr<HTWorkspaceApplication>& toApp);
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToNowPlaying(const std::shared_ptr<HTWorkspaceApplication>& fromApp);
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToLauncher(const std::shared_ptr<HTWorkspaceApplication>& fromApp);
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromLauncherToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp);
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromNowPlayingToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp);
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromNowPlayingToNowPlaying();
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromNowPlayingToLauncher(const std::shared_ptr<HTWorkspaceApplication>& fromApp);
    virtual std::shared_ptr<HTUIAnimationController> _newAnimationFromLauncherToNowPlaying(const std::shared_ptr<HTWorkspaceApplication>& toApp);
    void _cleanUpAnimation();
    void _handleAppDidNotChange();
    bool _canBeInterrupted() const override;
    void _didComplete() override;
    // The applications behind the entities (nil for the launcher).
    std::shared_ptr<HTApplication> _toApplication() const;
    std::shared_ptr<HTApplication> _fromApplication() const;

    // Whether the application coming in (and the one leaving) were told that their car
    // (de)activation animates, so that they hear its end.
    bool animatedActivation_ = false;
    bool animatedDeactivation_ = false;

private:
    std::shared_ptr<HTUIAnimationController> animationController_;
};
