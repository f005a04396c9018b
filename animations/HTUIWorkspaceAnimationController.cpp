/*
 * Runs one stored transition block along two paths: whole, when a commit is noted on an unstepped
 * controller, or piece by piece through the two percentage methods. The block's last argument
 * tells it which path called.
 */
#include "animations/HTUIWorkspaceAnimationController.h"

#include "groundwork/GWUIAnimationFactory.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIWorkspaceAnimationController::HTUIWorkspaceAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIAnimationController(std::move(request))
{
}

std::shared_ptr<HTWorkspaceTransitionRequest> HTUIWorkspaceAnimationController::workspaceTransitionRequest() const
{
    // Gives null when the provider is absent or is not a workspace request.
    return std::dynamic_pointer_cast<HTWorkspaceTransitionRequest>(transitionContextProvider());
}

void HTUIWorkspaceAnimationController::_noteAnimationDidCommitWithSettings(
    bool committed, const std::shared_ptr<const GWAnimationSettings>& settings)
{
    HTUIAnimationController::_noteAnimationDidCommitWithSettings(committed, settings);
    if (!committed || isStepped() || !transitionAnimation_)
        return;
    // The copy keeps the function alive while it runs, even if the block replaces or clears
    // transitionAnimation_.
    auto block = transitionAnimation_;
    GWUIAnimationFactory::animateWithSettingsActions(settings, [&] { block(0.0, 1.0, settings, false); });
}

void HTUIWorkspaceAnimationController::_setInteractiveApplicationTransitionAnimationPercentage(double percentage)
{
    // Equal ends and null settings make this a jump: 0.4 reaches the block as (0.4, 0.4, null,
    // true).
    _animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(percentage, percentage, nullptr);
}

void HTUIWorkspaceAnimationController::_animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(
    double from, double to, const std::shared_ptr<const GWAnimationSettings>& settings)
{
    if (!transitionAnimation_)
        return;
    auto block = transitionAnimation_;
    GWUIAnimationFactory::animateWithSettingsActions(settings, [&] { block(from, to, settings, true); });
}
