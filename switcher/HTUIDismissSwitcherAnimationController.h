#pragma once

#include "animations/HTUIMainScreenAnimationController.h"
#include "layout/HTAppView.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"

#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <string>

class HTAppSwitcherPageView;
class HTDisplayItem;
class HTOrientationTransformWrapperView;

// Takes the main switcher away into the item it activates. Over the chosen card it lays a live view
// of the activating application and, once that application is running, crossfades into it, so the
// card turns into the application without a jump.
class HTUIDismissSwitcherAnimationController final : public HTUIMainScreenAnimationController, public HTAppViewHostRequester {
public:
    // The item may be given as the display item the switcher wrote on the request's primary entity;
    // without one it is derived from the request's layout at the start.
    HTUIDismissSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request, FNValue activatingDisplayItem,
                                           bool interactive);

    const std::shared_ptr<HTDisplayItem>& activatingDisplayItem() const { return activatingDisplayItem_; }
    bool isInteractive() const { return interactive_; }
    void setTransitionParameters(HTSwitcherTransitionParameters parameters);
    void endTransitionWithSuccessCompletion(bool success, std::function<void(bool)> completion);
    // The overlay laid over the card while a crossfade is prepared or runs.
    const std::shared_ptr<HTOrientationTransformWrapperView>& _appViewLayoutWrapper() const { return appViewLayoutWrapper_; }
    bool _finishedSwitcherAnimation() const { return finishedSwitcherAnimation_; }
    bool _finishedCrossfadingToHostView() const { return finishedCrossfadingToHostView_; }

    // HTAppViewHostRequester
    std::string appViewRequesterIdentifier(const HTAppView&) const override { return "com.varnel.switcher.dismiss.host"; }
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 1; }

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _applicationDependencyStateChanged() override { _evaluateDependenciesForCrossfadeStart(); }
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _noteSwitcherAnimationFinished();
    void _evaluateDependenciesForCrossfadeStart();
    void _crossfadeApp();
    void _noteCrossfadeDidFinish();
    void _reportAnimationFinishedIfNecessary();
    std::shared_ptr<HTUIDismissSwitcherAnimationController> self();

    std::shared_ptr<HTDisplayItem> activatingDisplayItem_;
    std::shared_ptr<HTAppView> appView_;
    std::shared_ptr<HTOrientationTransformWrapperView> appViewLayoutWrapper_;
    std::shared_ptr<HTAppSwitcherPageView> animatingPageView_;
    const bool interactive_;
    bool finishedSwitcherAnimation_ = false;
    bool finishedCrossfadingToHostView_ = false;
    bool crossfadeStarted_ = false;
    bool reported_ = false;
};
