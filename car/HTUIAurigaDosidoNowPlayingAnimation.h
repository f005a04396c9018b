#pragma once

#include "car/HTUIAurigaDosidoAnimation.h"

#include <memory>

// The car's side-by-side swap with now playing on one side or both: the live now-playing scene
// (or, for one now-playing screen after another, a still picture of the old one) takes the place
// of an application's car scene. Into now playing it starts once the now-playing view is live
// (10 s at most).
class HTUIAurigaDosidoNowPlayingAnimation : public HTUIAurigaDosidoAnimation {
public:
    static constexpr double kNowPlayingTimeout = 10.0;

    static std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
    fromNowPlayingToNowPlayingWithAurigaScreenController(std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    static std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
    fromNowPlayingToAppAurigaScreenController(std::shared_ptr<HTWorkspaceApplication> toApp,
                                              std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    static std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
    fromAppToNowPlayingWithAurigaScreenController(std::shared_ptr<HTWorkspaceApplication> fromApp,
                                                  std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    static std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
    fromNowPlayingToAlertImpersonatorAurigaScreenController(std::shared_ptr<HTAlert> alert,
                                                            std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    static std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
    fromAlertImpersonatorToNowPlayingWithAurigaScreenController(std::shared_ptr<HTAlert> alert,
                                                                std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaDosidoNowPlayingAnimation() override;

    enum class Sides { NowPlayingToNowPlaying, NowPlayingToApp, AppToNowPlaying, NowPlayingToAlertImpersonator, AlertImpersonatorToNowPlaying };
    Sides sides() const { return sides_; }
    bool waitsForNowPlaying() const { return waitForNowPlaying_; }

    HTUIAurigaDosidoNowPlayingAnimation(Sides sides, std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
                                        std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

protected:
    // HTUIAnimationController
    void _setupStartDependencies() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    // HTUIAurigaDosidoAnimation
    std::shared_ptr<PWView> _newFromView() override;
    std::shared_ptr<PWView> _newToView() override;

private:
    std::shared_ptr<PWView> _nowPlayingHostView();

    const Sides sides_;
    const bool waitForNowPlaying_;
};
