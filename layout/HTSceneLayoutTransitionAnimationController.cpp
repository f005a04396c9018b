/*
 * Runs a layout animation as a block animation: the constructor wraps the given function in a
 * block that adds the layout controller to its arguments, and hands that to the base class. An
 * overlay dismissal is built up front if one is needed, then made a start dependency when the
 * animation begins. The window and container view both come from the layout controller, and are
 * null without one.
 */
#include "layout/HTSceneLayoutTransitionAnimationController.h"

#include "animations/HTDismissOverlaysAnimationController.h"
#include "foundation/FNAssert.h"
#include "layout/HTSceneLayoutViewController.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <utility>

namespace {

// Called while the base class is being initialised, so a missing animation raises at construction
// and not when the transition runs.
HTSceneLayoutTransitionAnimationController::LayoutAnimation checkedLayoutAnimation(
    HTSceneLayoutTransitionAnimationController::LayoutAnimation animation)
{
    if (!animation)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "animationBlock"));
    return animation;
}

} // namespace

// The block copies layoutController before the member takes it by move, since the base is
// initialised first.
HTSceneLayoutTransitionAnimationController::HTSceneLayoutTransitionAnimationController(
    std::shared_ptr<HTWorkspaceTransitionRequest> provider, std::shared_ptr<HTSceneLayoutViewController> layoutController,
    std::shared_ptr<const GWAnimationSettings> settings, LayoutAnimation animation)
    : HTUIBlockAnimationController(
          provider, std::move(settings),
          [layoutController, animation = checkedLayoutAnimation(std::move(animation))](
              const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
              const std::shared_ptr<const GWAnimationSettings>& given, std::function<void(bool)> completion) {
              animation(request, layoutController, given, std::move(completion));
          }),
      layoutController_(std::move(layoutController))
{
    const std::uint32_t allOptions = ~std::uint32_t(0);
    if (HTDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(allOptions))
        dismissOverlays_ = std::make_shared<HTDismissOverlaysAnimationController>(provider, allOptions);
}

void HTSceneLayoutTransitionAnimationController::_setupStartDependencies()
{
    // Taken as the animation begins: a dependency observes the controller, which the constructor
    // cannot hand out yet.
    HTUIBlockAnimationController::_setupStartDependencies();
    // The exchange empties the member, so a second call adds no second dependency.
    if (auto dismissal = std::exchange(dismissOverlays_, nullptr))
        _addStartTransactionDependency(dismissal);
}

std::shared_ptr<PWView> HTSceneLayoutTransitionAnimationController::containerView() const
{
    return layoutController_ ? layoutController_->view() : nullptr;
}

std::shared_ptr<PWWindow> HTSceneLayoutTransitionAnimationController::_getTransitionWindow()
{
    auto view = containerView();
    return view ? view->window() : nullptr;
}

std::optional<std::string> HTSceneLayoutTransitionAnimationController::_ownDescription() const
{
    // With no name there is no description of its own to give.
    if (animationName_.empty())
        return std::nullopt;
    return FNFormat("%@ (%@)", succinctDescription(), animationName_);
}
