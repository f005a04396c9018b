/*
 * Dismisses an overlay and reports the dismissal to the base animation controller as a commit
 * followed by a finish. The start picks one branch from the option bits and the current state,
 * starts that dismissal and commits with its duration; the overlay's completion then reports the
 * finish. With no overlay to wait for, both reports are made before the start returns. The commit
 * also dismisses the banner, whichever branch was taken.
 */
#include "animations/HTDismissOverlaysAnimationController.h"

#include "applications/HTActivationSettings.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "groundwork/GWAnimationSettings.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "switcher/HTCommandTabController.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

// Only reported at the commit; the assistant's dismissal call is not given it.
constexpr double kAssistantDismissDuration = 0.3;
constexpr int kMainScreenAssistantView = 1;

// A controller that does not exist yet counts as not visible, so asking does not create one.
bool notificationCenterIsVisible()
{
    auto controller = HTNotificationCenterController::sharedInstanceIfExists();
    return controller && controller->isVisible();
}

bool controlCenterIsVisible()
{
    auto controller = HTControlCenterController::sharedInstanceIfExists();
    return controller && controller->isVisible();
}

} // namespace

HTDismissOverlaysAnimationController::HTDismissOverlaysAnimationController(
    std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider, std::uint32_t options)
    : HTUIAnimationController(std::move(provider)), dismissOptions_(options)
{
}

bool HTDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(std::uint32_t options)
{
    if ((options & HTDismissOverlaysOptionNotificationCenter) && notificationCenterIsVisible())
        return true;
    if ((options & HTDismissOverlaysOptionControlCenter) && controlCenterIsVisible())
        return true;
    if ((options & HTDismissOverlaysOptionAssistant) && HTAssistantController::isAssistantVisible())
        return true;
    if ((options & HTDismissOverlaysOptionCommandTab) && HTCommandTabController::sharedInstance()->isVisible())
        return true;
    // The banner is asked about whatever the options are: even with options 0 the answer is true
    // while a banner is showing.
    auto banners = HTBannerController::sharedInstanceIfExists();
    return banners && banners->isShowingBanner();
}

bool HTDismissOverlaysAnimationController::_anyActivatingAppHasFlag(int setting) const
{
    // One flagged application is enough; null entries are skipped, and an empty list gives false.
    for (const auto& app : activatingApps())
        if (app && app->boolForActivationSetting(setting))
            return true;
    return false;
}

void HTDismissOverlaysAnimationController::_startAnimation()
{
    auto weakSelf = _weakSelfAs<HTDismissOverlaysAnimationController>();
    // The commit closure is copied into finish and from there into the overlays' completions, so
    // the flag lives on the heap for all copies to share. A plain captured bool would give each
    // copy its own flag and allow a second commit.
    auto committed = std::make_shared<bool>(false);
    auto commit = [weakSelf, committed](bool animated, double duration) {
        auto self = weakSelf.lock();
        if (!self || *committed)
            return;
        *committed = true;
        const bool fromBanner = self->_anyActivatingAppHasFlag(HTActivationSettingFromBanner);
        if (auto banners = HTBannerController::sharedInstanceIfExists())
            banners->dismissBannerWithAnimationReasonForceEvenIfBusy(
                true, fromBanner ? HTBannerDismissReasonLaunchedFromBanner : HTBannerDismissReasonTransition, true);
        self->_noteAnimationDidCommitWithSettings(animated,
                                                  animated ? GWAnimationSettings::settingsWithDuration(duration) : nullptr);
    };
    // Commits first in case an overlay calls its completion before its dismissal call returns. The
    // finish then still follows a commit, and the later direct commit does nothing.
    auto finish = [weakSelf, commit](bool animated, double duration) {
        commit(animated, duration);
        if (auto self = weakSelf.lock())
            self->_noteAnimationDidFinish();
    };

    const std::uint32_t options = dismissOptions_;
    if ((options & HTDismissOverlaysOptionNotificationCenter) && notificationCenterIsVisible()) {
        const double duration = HTNotificationCenterController::transitionAnimationDuration();
        HTNotificationCenterController::sharedInstance()->dismissAnimatedCompletion(true, [finish, duration] { finish(true, duration); });
        commit(true, duration);
    } else if ((options & HTDismissOverlaysOptionControlCenter) && controlCenterIsVisible()) {
        const double duration = HTControlCenterController::transitionAnimationDuration();
        HTControlCenterController::sharedInstance()->dismissAnimatedWithAdditionalAnimationsCompletion(
            true, nullptr, [finish, duration] { finish(true, duration); });
        // The assistant branch depends on how an activating application was launched, not on a
        // visibility test.
        commit(true, duration);
    } else if ((options & HTDismissOverlaysOptionAssistant) && _anyActivatingAppHasFlag(HTActivationSettingFromAssistant)) {
        HTAssistantController::sharedInstance()->dismissAssistantViewIfNecessaryWithAnimationCompletion(
            kMainScreenAssistantView, 1, [finish] { finish(true, kAssistantDismissDuration); });
        commit(true, kAssistantDismissDuration);
    } else {
        // Reached only when no branch above was taken. The switcher's dismissal has no completion
        // to wait for, so the commit, without animation settings, and the finish follow at once.
        if ((options & HTDismissOverlaysOptionCommandTab) && HTCommandTabController::sharedInstance()->isVisible())
            HTCommandTabController::sharedInstance()->dismiss();
        finish(false, 0);
    }
}
