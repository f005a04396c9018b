#include "animations/HTUIBootToHomescreenAnimationController.h"

#include "animations/HTAlertTransitionSteps.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "toolkit/PWScreen.h"
#include "homescreen/HTIconController.h"

namespace {

constexpr double kBootOverlayFadeDuration = 1.0;
constexpr double kBootUnscatterDelayBehindOverlay = 0.75;
constexpr double kBootUnscatterDuration = 0.5;

std::shared_ptr<KLSDisplayRenderOverlay> bootToHomeMainDisplayOverlay()
{
    return KLSDisplayRenderOverlay::existingOverlayForDisplay(PWScreen::mainScreen()->identifier());
}

} // namespace

HTUIBootToHomescreenAnimationController::HTUIBootToHomescreenAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    FN_ASSERT(activatingApps().empty(), "cannot have an app we're activating");
    persistentSnapshotOverlay_ = bootToHomeMainDisplayOverlay();
}

void HTUIBootToHomescreenAnimationController::_startAnimation()
{
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->restoreContent();
    const bool behindOverlay = persistentSnapshotOverlay_ != nullptr;
    // The server may have put up another picture since: whatever it shows now fades.
    if (behindOverlay)
        if (auto overlay = bootToHomeMainDisplayOverlay())
            overlay->dismissWithAnimation(GWAnimationSettings::settingsWithDuration(kBootOverlayFadeDuration)->duration());
    const double delay = behindOverlay ? kBootUnscatterDelayBehindOverlay : 0;
    auto weak = _weakSelfAs<HTUIBootToHomescreenAnimationController>();
    auto finished = [weak](bool) {
        if (auto self = weak.lock())
            self->_noteAnimationDidFinish();
    };
    if (auto icons = HTIconController::sharedInstance())
        icons->unscatterAnimatedAfterDelayWithCompletion(true, delay, std::move(finished));
    else
        finished(true);
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(delay + kBootUnscatterDuration));
}

void HTUIBootToHomescreenAnimationController::_cleanupAnimation()
{
    HTAlertTransitionHoldAlertsAfterBoot(_animationIdentifier());
    KLSDisplayRenderOverlay::dismissAllOverlays();
    // Also after a cancelled transition: the home screen ends in place.
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->restoreContentAndUnscatterIconsAnimated(false);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
