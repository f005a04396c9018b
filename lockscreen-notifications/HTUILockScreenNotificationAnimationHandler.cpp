/*
 * Animates the lock screen's content away in one run of several parts and reports when the last
 * has ended. Each part enters a dispatch group and leaves it on completion; the group's
 * notification then gives the view geometries back and calls the caller's completion. With reduced
 * motion the run is a fade plus the caller's own animations. Otherwise the list slides, the status
 * bar time goes and returns, other content fades, and a display link watches the list to decide
 * when the top grabber follows.
 */
#include "lockscreen-notifications/HTUILockScreenNotificationAnimationHandler.h"

#include "compositing/LYDisplayLink.h"
#include "core/HTCommon.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTMainStatusBarStateProvider.h"

namespace {

constexpr const char* kRequester = "HTUILockScreenNotificationAnimationHandler";

std::shared_ptr<GWUIAnimationFactory> slideFactory()
{
    return GWUIAnimationFactory::factoryWithSettings(
        GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(2, 300, 400, 0, 0, nullptr));
}

std::shared_ptr<GWUIAnimationFactory> reducedMotionFactory()
{
    // A null at one step of the chain passes down to the last, and the factory is then made with
    // null settings.
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto animation = root ? root->rootAnimationSettings() : nullptr;
    auto reduced = animation ? animation->reducedMotionSettings() : nullptr;
    auto central = reduced ? reduced->centralAnimationSettings() : nullptr;
    return GWUIAnimationFactory::factoryWithSettings(central ? central->GWAnimationSettings() : nullptr);
}

// A completion that leaves the group it was made for, whichever run is current then.
std::function<void(bool)> leaving(const std::shared_ptr<FNDispatchGroup>& group)
{
    return [group](bool) { group->leave(); };
}

} // namespace

HTUILockScreenNotificationAnimationHandler::HTUILockScreenNotificationAnimationHandler(
    std::shared_ptr<HTLockScreenViewController> lockScreenViewController)
    : lockScreenViewController_(std::move(lockScreenViewController))
{
}

HTUILockScreenNotificationAnimationHandler::~HTUILockScreenNotificationAnimationHandler()
{
    if (displayLink_)
        displayLink_->invalidate();
}

void HTUILockScreenNotificationAnimationHandler::setRelinquishGeometries(bool relinquish)
{
    auto view = lockScreenViewController_->lockScreenView();
    if (!view)
        return;
    // Taken and given back under the same requester name, so that both calls speak for the same
    // claim.
    view->setRelinquishNotificationListViewGeometryForRequester(relinquish, kRequester);
    view->setRelinquishDateViewGeometryForRequester(relinquish, kRequester);
    view->setRelinquishBatteryViewGeometryForRequester(relinquish, kRequester);
    view->setRelinquishTopGrabberGeometryForRequester(relinquish, kRequester);
    view->setRelinquishMediaControlsGeometryForRequester(relinquish, kRequester);
}

void HTUILockScreenNotificationAnimationHandler::performAnimationWithAdditionalAnimationsCompletion(
    AdditionalAnimations additionalAnimations, Completion completion)
{
    if (!lockScreenViewController_) {
        // The one case that reports false, and it does so before the call returns; a run that
        // starts reports true from the main queue.
        if (completion)
            completion(false);
        return;
    }
    // The run goes on after the log with a group of its own, so its completion waits for its own
    // parts only.
    if (dispatchGroup_)
        FNLogDebug("dispatch group already exists");
    auto group = std::make_shared<FNDispatchGroup>();
    dispatchGroup_ = group;
    auto self = std::static_pointer_cast<HTUILockScreenNotificationAnimationHandler>(shared_from_this());
    auto controller = lockScreenViewController_;
    const bool reduceMotion = HTReduceMotionEnabled();

    if (reduceMotion) {
        // Entered before the part starts, here and below, so that a part that ends at once cannot
        // leave a group it has not entered.
        group->enter();
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            reducedMotionFactory(), [controller] { controller->view()->setAlpha(0); }, leaving(group));
        // The caller must call the completion it is handed exactly once, or the group never
        // empties and the run never reports its end.
        if (additionalAnimations) {
            group->enter();
            additionalAnimations(0, leaving(group));
        }
    } else {
        auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
        statusBar->enableTimeCrossfadeCrossfadeDuration(false, false, 0);
        setRelinquishGeometries(true);

        group->enter();
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            slideFactory(), [controller] { controller->_translateNotificationListView(); }, leaving(group));

        // This entry is for the grabber, whose slide starts only in a later frame.
        group->enter();
        // An earlier run still waiting for its list sends its grabber now, so its group empties.
        if (displayLink_)
            slideTopGrabber();
        std::weak_ptr<HTUILockScreenNotificationAnimationHandler> weakSelf = self;
        // Set only after an earlier run's grabber has gone, since that slide takes its group from
        // this member; set sooner, the earlier slide would leave the wrong group.
        displayLinkGroup_ = group;
        displayLink_ = LYDisplayLink::displayLinkWithBlock([weakSelf](LYDisplayLink&) {
            if (auto handler = weakSelf.lock())
                handler->_displayLinkDidFire();
        });
        displayLink_->addToRunLoopForMode(FNRunLoop::main(), kFNRunLoopCommonModes);

        group->enter();
        // The status bar call takes no completion here, so a second delay as long as the crossfade
        // stands in for one.
        FNQueue::main()->asyncAfter(kClockReturnDelay, [group] {
            HTMainStatusBarStateProvider::sharedInstance()->enableTimeCrossfadeCrossfadeDuration(true, true, kClockCrossfadeDuration);
            FNQueue::main()->asyncAfter(kClockCrossfadeDuration, [group] { group->leave(); });
        });

        if (additionalAnimations) {
            group->enter();
            additionalAnimations(kAdditionalAnimationsDelay, leaving(group));
        }

        group->enter();
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
            slideFactory(), kContentFadeDelay, [controller] { controller->_setStationaryContentAlpha(0); }, leaving(group));
    }

    // The geometries go back only once every part has ended: given back earlier, the lock screen
    // would lay the sliding parts out again under the animation.
    group->notify(FNQueue::main(), [self, reduceMotion, completion = std::move(completion)] {
        // The captured self keeps the handler alive until now, even if its owner let go during the
        // run. Reduced motion took no geometries, so it returns none.
        if (!reduceMotion)
            self->setRelinquishGeometries(false);
        if (completion)
            completion(true);
    });
}

void HTUILockScreenNotificationAnimationHandler::_displayLinkDidFire()
{
    // Waits while the list is still moving and has not passed the grabber. A list that stops short
    // also lets the grabber go, or the group would never empty.
    if (!lockScreenViewController_->_didNotificationsPassTopGrabber() && lockScreenViewController_->_isAnimatingNotificationListView())
        return;
    slideTopGrabber();
}

void HTUILockScreenNotificationAnimationHandler::slideTopGrabber()
{
    // Stopped before the slide begins, so that no later frame sends the grabber again. A display
    // link must exist on entry, as it does for both callers.
    displayLink_->invalidate();
    displayLink_.reset();
    auto controller = lockScreenViewController_;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        slideFactory(), [controller] { controller->_translateTopGrabber(); }, leaving(std::exchange(displayLinkGroup_, nullptr)));
}
