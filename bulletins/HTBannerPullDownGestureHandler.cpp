/*
 * Turns a drag into displacements for the delegate and, on release, runs an animation that feeds
 * further displacements through the same path. The finish picks show or hide, and a completed hide
 * has the banner controller dismiss the banner. Whether the banner was pulled down at the start
 * shifts the displacements, so the begin event must come first.
 */
#include "bulletins/HTBannerPullDownGestureHandler.h"

#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/_PWDynamicValueAnimation.h"

HTBannerPullDownGestureHandler::~HTBannerPullDownGestureHandler() { invalidate(); }

double HTBannerPullDownGestureHandler::pullDownDistance() const
{
    auto view = bannerView();
    // The travel between the two heights: 60 and 200 give 140.
    return view ? view->maximumHeight() - view->minimumHeight() : 0;
}

bool HTBannerPullDownGestureHandler::_shouldFinishWithLocationVelocity(FNPoint location, double velocity)
{
    // The finger reached the top edge moving up: nothing is left to drag.
    return location.y < 1 && velocity < 0;
}

void HTBannerPullDownGestureHandler::_setBusy(bool busy)
{
    // Only changes are passed on, so the hold is released once although both the completion and
    // invalidate let go of it.
    if (busy_ == busy)
        return;
    busy_ = busy;
    HTBulletinWindowController::sharedInstance()->setBusyForReason(busy, kBusyReason);
}

bool HTBannerPullDownGestureHandler::handleGestureTypeStateLocationDisplacementVelocity(int, int state, FNPoint location,
                                                                                        double displacement,
                                                                                        double velocity)
{
    switch (state) {
    case 1:
        // Read before the first displacement moves the banner, since later corrections depend on
        // it.
        if (auto view = bannerView())
            startedPulledDown_ = view->isPulledDown();
        _setBusy(true);
        [[fallthrough]];
    case 2:
        // Leaving the switch here starts the release animation with the finger still down and
        // tells the caller the handler is done.
        if (_shouldFinishWithLocationVelocity(location, velocity))
            break;
        _updateWithDisplacementVelocity(displacement, velocity);
        return false;
    case 3:
    // A cancelled gesture settles like an ended one instead of stopping halfway.
    case 4:
        break;
    default:
        return false;
    }
    _finishGestureWithDisplacementVelocity(displacement, velocity);
    return true;
}

void HTBannerPullDownGestureHandler::_updateWithDisplacementVelocity(double displacement, double)
{
    // With a distance of 140, a fresh pull that got all the way down and came back to 100 is
    // passed on as -40. A drag that began pulled down passes 20 on as 160, but -30 unchanged.
    const double distance = pullDownDistance();
    // After a full pull-down, moving back up slides the whole banner up instead of shrinking it.
    if (!startedPulledDown_ && displacement < distance && pulledDown_)
        displacement -= distance;
    if (displacement > 0 && startedPulledDown_)
        displacement += distance;
    // Keeps the handler alive should the delegate drop it during the call; members are used
    // afterwards.
    auto keep = std::static_pointer_cast<HTBannerPullDownGestureHandler>(shared_from_this());
    if (auto delegate = this->delegate())
        delegate->handlerPulledBannerByDisplacement(*this, displacement);
    if (auto view = bannerView(); view && view->isPulledDown())
        pulledDown_ = true;
}

double HTBannerPullDownGestureHandler::_finalDisplacementForShow(bool show) const
{
    // Counted from where the drag began: with heights 60 and 200, show and hide end at 140 and
    // -60, or at 0 and -200 if it began pulled down.
    const double distance = pullDownDistance();
    auto view = bannerView();
    double final = show ? distance : -(view ? view->minimumHeight() : 0);
    if (startedPulledDown_)
        final -= distance;
    return final;
}

std::shared_ptr<_PWDynamicValueAnimation> HTBannerPullDownGestureHandler::_newAnimationForShowWithDisplacementVelocity(
    bool show, double displacement, double velocity) const
{
    // The same settling as the notification centre's own pull.
    return HTNotificationCenterController::newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(
        show, _finalDisplacementForShow(show), displacement, velocity, false);
}

void HTBannerPullDownGestureHandler::_finishGestureWithDisplacementVelocity(double displacement, double velocity)
{
    _stopAnimating();
    // A displacement of 30 shows at velocity -50 and hides at -150; with no displacement and no
    // velocity the banner hides.
    const bool show = velocity > 0 || (displacement > 0 && velocity > kHideVelocity);
    animation_ = _newAnimationForShowWithDisplacementVelocity(show, displacement, velocity);
    // Weak, so the animation this handler owns doesn't keep the handler alive in turn.
    std::weak_ptr<HTBannerPullDownGestureHandler> weakSelf =
        std::static_pointer_cast<HTBannerPullDownGestureHandler>(shared_from_this());
    animation_->runWithApplierCompletion(
        [weakSelf](double value, double) {
            if (auto strong = weakSelf.lock())
                strong->_updateWithDisplacementVelocity(value, 0);
        },
        [weakSelf, show] {
            if (auto strong = weakSelf.lock())
                strong->_animationCompletedForShow(show);
        });
}

void HTBannerPullDownGestureHandler::_animationCompletedForShow(bool show)
{
    if (completed_)
        return;
    completed_ = true;
    auto keep = shared_from_this();
    animation_ = nullptr;
    _setBusy(false);
    // The animation has already carried the banner off the top, so the dismissal itself isn't
    // animated.
    if (!show && !invalidated_)
        if (auto controller = bannerController())
            controller->dismissBannerWithAnimationReasonForceEvenIfBusy(false, HTBannerDismissReasonLaunchedFromBanner,
                                                                        true);
}

void HTBannerPullDownGestureHandler::_stopAnimating()
{
    if (animation_)
        animation_->stop();
    animation_ = nullptr;
}

void HTBannerPullDownGestureHandler::invalidate()
{
    if (invalidated_)
        return;
    // Set before the animation stops, so that a completion arriving after this can't dismiss the
    // banner.
    invalidated_ = true;
    _stopAnimating();
    _setBusy(false);
}
