/*
 * Hands the transition to the notification handler and supplies what it needs from outside: a way
 * to bring the home screen's content back after a given delay, and a completion that ends the
 * transition. The lock screen is looked up once, in the constructor, and may be null from then on.
 * Cleanup makes its view opaque again.
 */
#include "animations/HTUIAnimationFadeLockScreenWithNotificationsToHearth.h"

#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "lockscreen-notifications/HTUILockScreenNotificationAnimationHandler.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Null also comes back when the leaving alert is of some other class, as the dynamic cast then
// fails.
std::shared_ptr<HTLockScreenViewController> lockScreenToDeactivate(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto context = request ? request->alertContext() : nullptr;
    auto entity = context ? context->alertToDeactivate() : nullptr;
    return std::dynamic_pointer_cast<HTLockScreenViewController>(entity ? entity->alert() : nullptr);
}

} // namespace

// The lock screen is declared before the handler in the class and so is initialised first, as the
// handler is built from it. The lookup reads the stored request because the parameter has already
// been moved into the base.
HTUIAnimationFadeLockScreenWithNotificationsToHearth::HTUIAnimationFadeLockScreenWithNotificationsToHearth(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request)),
      lockScreenViewController_(lockScreenToDeactivate(transitionRequest())),
      notificationAnimationHandler_(std::make_shared<HTUILockScreenNotificationAnimationHandler>(lockScreenViewController_))
{
}

void HTUIAnimationFadeLockScreenWithNotificationsToHearth::_startAnimation()
{
    // Committed first: without a lock screen the handler ends at once, ending the animation.
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.5));
    auto weak = _weakSelfAs<HTUIAnimationFadeLockScreenWithNotificationsToHearth>();
    notificationAnimationHandler_->performAnimationWithAdditionalAnimationsCompletion(
        [](double delay, std::function<void(bool)> completion) {
            // Without a UI controller the completion is answered with false at once, so that its
            // sender is not left waiting.
            if (auto ui = HTUIController::sharedInstanceIfExists())
                ui->restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(true, delay, std::move(completion));
            else if (completion)
                completion(false);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
}

void HTUIAnimationFadeLockScreenWithNotificationsToHearth::_cleanupAnimation()
{
    // Asking for the view only if loaded avoids creating one just to reset its alpha.
    if (auto view = lockScreenViewController_ ? lockScreenViewController_->viewIfLoaded() : nullptr)
        view->setAlpha(1);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
