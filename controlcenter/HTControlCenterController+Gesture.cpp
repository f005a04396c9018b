#include "controlcenter/HTControlCenterController.h"

#include "applications/HTApplication.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "controlcenter/HTControlCenterRootView.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTUIController.h"
#include "foundation/FNClock.h"
#include "foundation/FNTimer.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "toolkit/PWAttachmentBehavior.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWDynamicItemBehavior.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWPushBehavior.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr unsigned kShowControlCenterGestureType = 3;
constexpr const char* kGestureCategory = "HTControlCenterSystemGestureLog";
constexpr const char* kRevealRequester = "Control Center Reveal";
constexpr double kGrabberWidth = 62;
constexpr double kGrabberHeight = 36;
// Of the grabber's height, this much stays below the screen's edge.
constexpr double kGrabberTuck = 6;
constexpr double kGrabberAnimationDuration = 0.2;
constexpr double kHideGrabberDelay = 2.0;
constexpr double kRevealConfirmationDelay = 0.2;
// How strongly the value animation pulls the panel to where it comes to rest.
constexpr double kFinishPull = 0.02;

const char* yesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

std::shared_ptr<HTControlCenterSettings> controlCenterSettings()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    return root ? root->controlCenterSettings() : nullptr;
}

std::shared_ptr<HTLockScreenViewController> lockScreenViewController()
{
    return HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists());
}

// The panel's sliding view as the body the physics moves.
class HTControlCenterDynamicItem : public FNObject, public PWDynamicItem {
public:
    explicit HTControlCenterDynamicItem(std::shared_ptr<PWView> view) : view_(std::move(view)) {}
    FNPoint center() const override { return view_->center(); }
    void setCenter(FNPoint center) override { view_->setCenter(center); }
    FNRect bounds() const override { return view_->bounds(); }

private:
    const std::shared_ptr<PWView> view_;
};

class HTControlCenterReferenceSystem : public _PWDynamicReferenceSystem {
public:
    explicit HTControlCenterReferenceSystem(std::weak_ptr<PWView> view) : view_(std::move(view)) {}
    FNRect bounds() const override
    {
        auto view = view_.lock();
        return view ? view->bounds() : FNRect{};
    }

private:
    const std::weak_ptr<PWView> view_;
};

} // namespace

void HTControlCenterController::_createGestureRecognizer()
{
    auto self = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    std::weak_ptr<HTControlCenterController> weakSelf = self;
    controlCenterGestureRecognizer_ = std::make_shared<HTScreenEdgePanGestureRecognizer>(PWScreenEdgePanGestureRecognizer::kTypePan);
    controlCenterGestureRecognizer_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& changed) {
        if (auto controller = weakSelf.lock())
            controller->_handleShowControlCenterGesture(std::static_pointer_cast<HTScreenEdgePanGestureRecognizer>(changed));
    });
    controlCenterGestureRecognizer_->setEdges(PWRectEdgeBottom);
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*controlCenterGestureRecognizer_, false);
    controlCenterGestureRecognizer_->setDelegate(self);
    HTSystemGestureManager::mainDisplayManager()->addGestureRecognizerWithType(controlCenterGestureRecognizer_,
                                                                               kShowControlCenterGestureType);
}

std::shared_ptr<PWView> HTControlCenterController::viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&)
{
    return rootView_;
}

bool HTControlCenterController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!recognizer || recognizer != controlCenterGestureRecognizer_)
        return true;
    _updateShouldShowGrabberOnFirstSwipe();
    const bool generallyAllowed =
        HTSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(kShowControlCenterGestureType);
    const bool ccAllows = allowShowTransitionSystemGesture();
    bool lockScreenAllows = true;
    if (HTLockScreenManager::sharedInstance()->isUILocked())
        if (auto lockScreen = lockScreenViewController())
            lockScreenAllows = lockScreen->allowSystemGestureAtLocation({0, 0});
    const bool withinActiveZone = !isGrabberVisible() || controlCenterGestureRecognizer_->isLocationWithinGrabberActiveZone();
    const bool answer = generallyAllowed && ccAllows && lockScreenAllows && withinActiveZone;
    HTSystemGestureLog(kGestureCategory,
                       "shouldBegin: %@ generallyAllowed: %@ ccAllows: %@ lockScreenAllows: %@ withinActiveZone:%@",
                       yesNo(answer), yesNo(generallyAllowed), yesNo(ccAllows), yesNo(lockScreenAllows),
                       yesNo(withinActiveZone));
    return answer;
}

bool HTControlCenterController::_shouldShowGrabberOnFirstSwipe() const
{
    if (HTWorkspaceActiveAlert())
        return false;
    if (HTUIController::sharedInstance()->isAppSwitcherShowing())
        return true;
    if (HTWorkspaceSideApplication())
        return false;
    auto primary = HTWorkspacePrimaryApplication();
    auto scene = primary ? primary->mainScene() : nullptr;
    auto settings = scene ? scene->clientSettings() : nullptr;
    if (!settings)
        return false;
    switch (settings->controlCenterRevealMode()) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        return !_shouldUseControlCenterRevealConfirmation() && settings->statusBarHidden();
    }
}

bool HTControlCenterController::_shouldUseControlCenterRevealConfirmation() const
{
    return std::fabs(_ambiguousActivationMargin()) >= std::numeric_limits<float>::epsilon();
}

void HTControlCenterController::_updateShouldShowGrabberOnFirstSwipe()
{
    const bool cancels =
        !_shouldUseControlCenterRevealConfirmation() && (!_shouldShowGrabberOnFirstSwipe() || isGrabberVisible());
    controlCenterGestureRecognizer_->setCancelsTouchesInView(cancels);
}

void HTControlCenterController::_handleShowControlCenterGesture(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    const State state = recognizer->state();
    if (state != State::Changed)
        HTSystemGestureLog(kGestureCategory, "%@", recognizer->description());
    switch (state) {
    case State::Began:
        _handleGestureBegan(recognizer);
        break;
    case State::Changed:
        _handleGestureChanged(recognizer);
        break;
    case State::Ended:
        _handleGestureEnded(recognizer);
        break;
    case State::Cancelled:
    case State::Failed:
        _hideGrabberForSystemGesture();
        _cancelTransition();
        break;
    default:
        break;
    }
}

void HTControlCenterController::_handleGestureBegan(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer)
{
    if (auto icons = HTIconController::sharedInstance())
        icons->setIsEditing(false);
    controlCenterGestureStartTime_ = FNClock::current().uptime();
    if (_shouldShowGrabberOnFirstSwipe() && !isGrabberVisible()) {
        showGrabberAnimated(true);
        return;
    }
    if (_shouldUseControlCenterRevealConfirmation()) {
        _setupViewForPresentation();
        return;
    }
    _beginSystemGesturePresentationWithGestureRecognizer(recognizer);
}

void HTControlCenterController::_handleGestureChanged(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer)
{
    if (_shouldUseControlCenterRevealConfirmation()) {
        const double elapsed = FNClock::current().uptime() - controlCenterGestureStartTime_;
        if (std::isfinite(elapsed) && elapsed < kRevealConfirmationDelay)
            return;
        if (!isVisible())
            _beginSystemGesturePresentationWithGestureRecognizer(recognizer);
    }
    _updateTransitionWithTouchLocationVelocity(recognizer->locationInView(rootView_.get()),
                                               recognizer->velocityInView(rootView_.get()));
}

void HTControlCenterController::_handleGestureEnded(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer)
{
    const double margin = std::max(64.0, static_cast<double>(_ambiguousActivationMargin()));
    const FNPoint location = recognizer->locationInView(rootView_.get());
    const bool cancelled = location.y > rootView_->bounds().size.height - margin;
    if (!cancelled && _shouldUseControlCenterRevealConfirmation() && !isVisible())
        _beginSystemGesturePresentationWithGestureRecognizer(recognizer);
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    endTransitionWithVelocityWasCancelledCompletion(recognizer->velocityInView(rootView_.get()), cancelled,
                                                    [weakSelf, cancelled](bool) {
                                                        auto self = weakSelf.lock();
                                                        if (!self)
                                                            return;
                                                        if (self->isGrabberVisible())
                                                            self->_scheduleHideGrabberForSystemGesture();
                                                        else if (cancelled)
                                                            self->_endPresentation();
                                                    });
}

void HTControlCenterController::_beginSystemGesturePresentationWithGestureRecognizer(
    const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer)
{
    _setupViewForPresentation();
    _beginTransitionWithTouchLocation(recognizer->locationInView(rootView_.get()));
}

void HTControlCenterController::_scheduleHideGrabberForSystemGesture()
{
    if (hideGrabberTimer_)
        hideGrabberTimer_->invalidate();
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    hideGrabberTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kHideGrabberDelay, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock()) {
            self->hideGrabberTimer_ = nullptr;
            self->_hideGrabberForSystemGesture();
        }
    });
}

void HTControlCenterController::_hideGrabberForSystemGesture()
{
    if (hideGrabberTimer_) {
        hideGrabberTimer_->invalidate();
        hideGrabberTimer_ = nullptr;
    }
    hideGrabberAnimatedCompletion(true, nullptr);
}

void HTControlCenterController::_cancelTransition()
{
    dismissAnimated(isVisible());
}

double HTControlCenterController::hintDisplacement() const
{
    return HTDeviceIsTablet() ? -28.0 : -25.0;
}

void HTControlCenterController::beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler)
{
    _beginTransitionWithTouchLocation(location);
    if (handler)
        handler();
}

void HTControlCenterController::updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity)
{
    _updateTransitionWithTouchLocationVelocity(location, velocity);
}

void HTControlCenterController::endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool,
                                                                               HTCoordinatedPresenting::Completion completion)
{
    // The velocity alone decides how it ends.
    _endTransitionWithVelocityCompletion(velocity, [completion = std::move(completion)] {
        if (completion)
            completion(true);
    });
}

void HTControlCenterController::abortAnimatedTransition()
{
    viewController_->abortAnimatedTransition();
}

void HTControlCenterController::controlCenterViewControllerHandlePan(HTControlCenterViewController&,
                                                                     PWPanGestureRecognizer& recognizer)
{
    using State = PWGestureRecognizerState;
    const FNPoint location = recognizer.locationInView(rootView_.get());
    const FNPoint velocity = recognizer.velocityInView(rootView_.get());
    switch (recognizer.state()) {
    case State::Began:
        beginPresentationWithTouchLocation(location, nullptr);
        break;
    case State::Changed:
        updateTransitionWithTouchLocationVelocity(location, velocity);
        break;
    case State::Ended:
        endTransitionWithVelocityWasCancelledCompletion(velocity, false, nullptr);
        break;
    case State::Cancelled:
        _cancelTransition();
        break;
    default:
        break;
    }
}

void HTControlCenterController::_doSetupBeforeBeginTransition()
{
    _cleanupAnimator();
    inGrabberOnlyMode_ = false;
    _beginPresentation();
    setTransitioning(true);
}

double HTControlCenterController::_controlCenterHeightForTouchLocation(FNPoint location) const
{
    return rootView_->bounds().size.height - location.y;
}

void HTControlCenterController::_beginTransitionWithTouchLocation(FNPoint location)
{
    _doSetupBeforeBeginTransition();
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    const double height = _controlCenterHeightForTouchLocation(location);
    PWView::animateWithDurationAnimationsCompletion(
        0.2,
        [this, height] {
            animatingInitialPresentation_ = true;
            _revealSlidingViewToHeight(height);
            _setLockHUDHidden(true);
            if (fullScreenChevron_)
                fullScreenChevron_->setStateAnimated(0, false);
        },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock()) {
                self->animatingInitialPresentation_ = false;
                self->_updateGrabberVisibility();
            }
        });
}

void HTControlCenterController::_updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint)
{
    if (presented_ && isVisible() && !inGrabberOnlyMode_)
        _revealSlidingViewToHeight(_controlCenterHeightForTouchLocation(location));
}

void HTControlCenterController::_revealSlidingViewToHeight(double height)
{
    const double open = _yValueForOpen();
    if (!(open > 0)) {
        _updateRevealPercentage(0);
        return;
    }
    // Above the open position only half of the finger's way counts.
    if (height > open)
        height = open + (height - open) * 0.5;
    height = std::max(height, _yValueForClosed());
    height = std::min(height, open * 1.5);
    _updateRevealPercentage(height / open);
}

void HTControlCenterController::_updateRevealPercentage(double reveal)
{
    auto lockScreen = uiLocked_ ? lockScreenViewController() : nullptr;
    if (auto lockView = lockScreen ? lockScreen->lockScreenView() : nullptr) {
        double alpha = 1;
        if (lockScreen->isLockScreenVisible() && reveal > 0.5) {
            if (reveal < 0.85) {
                const double share = (reveal - 0.5) / 0.35;
                alpha = 1 - share + 0.35 * share;
            } else {
                const double share = (reveal - 0.85) / 0.15;
                alpha = 0.35 - (std::pow(share - 1, 3) + 1) * 0.35;
            }
        }
        lockView->setMediaControlsContainerAlpha(alpha);
        if (!HTDeviceIsTablet() && PWScreen::mainScreen()->_referenceBounds().size.height > 480)
            if (auto date = std::dynamic_pointer_cast<HTFLockScreenDateView>(lockView->dateView()))
                date->setDateAlphaPercentage(alpha);
    }
    viewController_->setRevealPercentage(reveal);
    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        manager->applyWindowOverlayInsetsFromSourceDuration(FNEdgeInsets{0, 0, reveal * _yValueForOpen(), 0},
                                                            HTWindowOverlayInsetsSourceControlCenter, 0);
    _updateGrabberVisibility();
}

void HTControlCenterController::_setLockHUDHidden(bool hidden)
{
    auto lockScreen = lockScreenViewController();
    if (auto lockView = lockScreen ? lockScreen->lockScreenView() : nullptr) {
        lockView->setLockHUDHiddenForRequester(hidden, kRevealRequester);
        lockView->setBottomGrabberHiddenForRequester(hidden, kRevealRequester);
    }
}

void HTControlCenterController::_endTransitionWithVelocityCompletion(FNPoint velocity, const Completion& completion)
{
    if (!presented_ || !isVisible() || inGrabberOnlyMode_ || !transitioning_) {
        if (completion)
            completion();
        return;
    }
    const double reveal = viewController_->revealPercentage();
    const double open = _yValueForOpen();
    // Upward speed in panel heights a second.
    const double speed = open > 0 ? -velocity.y / open : 0;
    bool finishOpen;
    if (velocity.y > 0 && !(reveal >= 1 && speed > -1))
        finishOpen = false;
    else if (velocity.y <= -300)
        finishOpen = true;
    else
        finishOpen = reveal >= 0.25;
    if (!finishOpen)
        PWView::animateWithDurationAnimations(0.2, [this] { _setLockHUDHidden(false); });
    _enumerateObservers([finishOpen](HTControlCenterObserver& observer) {
        observer.controlCenterWillFinishTransitionOpenWithDuration(finishOpen, 0.2);
    });
    auto settings = controlCenterSettings();
    if (finishOpen && settings && settings->useNewBounce() && !HTReduceMotionEnabled())
        _finishWithPhysics(speed, completion);
    else
        _finishWithValueAnimation(finishOpen, reveal, speed, completion);
    completingTransitionOpen_ = finishOpen;
}

void HTControlCenterController::_finishWithValueAnimation(bool open, double reveal, double velocity,
                                                          const Completion& completion)
{
    if (bounceAnimation_) {
        bounceAnimation_->stop();
        bounceAnimation_ = nullptr;
    }
    const double height = _yValueForOpen();
    const double scale = HTScreenScale() > 0 ? HTScreenScale() : 1;
    auto animation = std::make_shared<_PWDynamicValueAnimation>(reveal, velocity, height > 0 ? 1 / (height * scale) : 1);
    using Active = _PWDynamicAnimationActiveValue;
    if (open) {
        auto settings = controlCenterSettings();
        const double friction = settings ? settings->oldBounceFriction() : 0;
        animation->setFriction(reveal >= 1.0 ? friction * 2 : friction);
        animation->setActiveValues({Active{1.0, Active::UpperBoundary, 0}, Active{1.0, Active::Pull, kFinishPull}});
    } else {
        animation->setFriction(0);
        animation->setActiveValues({Active{0.0, Active::LowerBoundary, 0}, Active{0.0, Active::Pull, kFinishPull}});
    }
    bounceAnimation_ = animation;
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    animation->runWithApplierCompletion(
        [weakSelf](double value, double) {
            if (auto self = weakSelf.lock())
                self->_updateRevealPercentage(value);
        },
        [weakSelf, open, completion] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->bounceAnimation_ = nullptr;
            self->_updateRevealPercentage(open ? 1 : 0);
            self->_finishPresentingCompletion(open, completion);
        });
}

void HTControlCenterController::_finishWithPhysics(double velocity, const Completion& completion)
{
    auto container = viewController_->containerView();
    auto itemView = container->dynamicsContainerView();
    _cleanupAnimator();
    animator_ = std::make_shared<PWDynamicAnimator>(std::make_shared<HTControlCenterReferenceSystem>(container));
    animator_->setAnimatorIntegralization(3);
    container->setAnimatingDynamically(true);

    auto settings = controlCenterSettings();
    auto item = std::make_shared<HTControlCenterDynamicItem>(itemView);
    const FNSize size = container->bounds().size;
    auto body = std::make_shared<PWDynamicItemBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item});
    body->setFriction(0);
    body->setResistance(settings->bounceResistance());
    body->setDensity(size.width * size.height > 0 ? settings->bounceDensityFactor() * 10000 / (size.width * size.height) : 1);
    body->setAllowsRotation(false);
    animator_->addBehavior(body);

    const double stopY = size.height - viewController_->contentHeightForOrientation(orientation_);
    const double overshoot = std::max(0.0, stopY - itemView->frame().minY());
    const double minimum = settings->minVelocity();
    const double maximum = settings->maxVelocity();
    // A downward speed has no power; it pushes with the least speed.
    double push = std::min(maximum, std::max(minimum, velocity > 0 ? std::pow(velocity, 2.5) : minimum));
    const double dampingSpeed = std::min(push, std::max(minimum, velocity));
    if (overshoot > 0)
        push = std::min(push, std::max(velocity, 0.0));
    auto pushBehavior = std::make_shared<PWPushBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item}, PWPushBehavior::Instantaneous);
    pushBehavior->setPushDirection({0, -push});
    pushBehavior->setActive(true);
    animatorStopCount_ = 0;
    animatorStopFrame_ = FNRect{};
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    std::weak_ptr<PWPushBehavior> weakPush = pushBehavior;
    std::weak_ptr<HTControlCenterDynamicItem> weakItem = item;
    pushBehavior->setAction([weakSelf, weakPush, weakItem, stopY, overshoot, dampingSpeed, completion] {
        auto self = weakSelf.lock();
        auto pushed = weakPush.lock();
        auto moved = weakItem.lock();
        if (!self || !pushed || !moved || !self->animator_)
            return;
        self->_physicsStep(stopY, completion);
        if (!self->animator_ || !self->animator_->behaviors().size())
            return;
        auto settings = controlCenterSettings();
        const double reached = self->_verticalPercentageMovedOnScreenForYStopY(
            self->viewController_->containerView()->dynamicsContainerView()->frame().minY(), stopY);
        if (reached < settings->attachmentThreshold())
            return;
        self->animator_->removeBehavior(pushed);
        self->animatorStopCount_ = 0;
        const FNRect frame = self->viewController_->containerView()->dynamicsContainerView()->frame();
        auto attachment = std::make_shared<PWAttachmentBehavior>(moved, FNPoint{0, -frame.size.height / 2},
                                                                 FNPoint{frame.midX(), stopY});
        attachment->setLength(0);
        attachment->setFrequency(overshoot > 0 ? settings->attachmentFrequencyAbove() : settings->attachmentFrequencyBelow());
        attachment->setDamping(std::clamp(1 - dampingSpeed * settings->attachmentVelocityDamping() - 0.1 * overshoot,
                                          static_cast<double>(settings->attachmentMinDamping()),
                                          static_cast<double>(settings->attachmentMaxDamping())));
        std::weak_ptr<HTControlCenterController> weakController = self;
        attachment->setAction([weakController, stopY, completion] {
            if (auto controller = weakController.lock(); controller && controller->animator_)
                controller->_physicsStep(stopY, completion);
        });
        self->animator_->addBehavior(attachment);
    });
    animator_->addBehavior(pushBehavior);
}

void HTControlCenterController::_physicsStep(double stopY, const Completion& completion)
{
    const FNRect frame = viewController_->containerView()->dynamicsContainerView()->frame();
    if (frame == animatorStopFrame_)
        ++animatorStopCount_;
    else
        animatorStopCount_ = 0;
    animatorStopFrame_ = frame;
    if (animatorStopCount_ >= 3) {
        _cleanupAnimator();
        _updateRevealPercentage(1.0);
        _finishPresentingCompletion(true, completion);
        return;
    }
    _updateRevealPercentage(_verticalPercentageMovedOnScreenForYStopY(frame.minY(), stopY));
}

double HTControlCenterController::_verticalPercentageMovedOnScreenForYStopY(double y, double stopY) const
{
    const double span = rootView_->bounds().size.height - stopY;
    if (!(span > 0))
        return 1;
    return std::clamp(1 - (y - stopY) / span, 0.0, 1.5);
}

void HTControlCenterController::_cleanupAnimator()
{
    if (!animator_)
        return;
    viewController_->containerView()->setAnimatingDynamically(false);
    animator_->setDelegate(nullptr);
    animator_->removeAllBehaviors();
    animator_ = nullptr;
}

void HTControlCenterController::showGrabberAnimated(bool animated)
{
    if (presented_ || inGrabberOnlyMode_)
        return;
    inGrabberOnlyMode_ = true;
    _beginPresentation();
    const double height = rootView_->bounds().size.height;
    auto container = fullScreenGrabberContainer_;
    PWView::animateWithDurationAnimations(animated ? kGrabberAnimationDuration : 0, [container, height] {
        FNRect frame = container->frame();
        frame.origin.y = height - frame.size.height + kGrabberTuck;
        container->setFrame(frame);
    });
}

void HTControlCenterController::_buildGrabberIfNeeded()
{
    if (!fullScreenGrabberContainer_) {
        fullScreenGrabberContainer_ = std::make_shared<PWView>(FNRect::make(0, 0, kGrabberWidth, kGrabberHeight));
        fullScreenGrabberContainer_->setClipsToBounds(true);
        fullScreenGrabberContainer_->setOpaque(false);
        fullScreenGrabberContainer_->layer()->setCornerRadius(6);
        fullScreenGrabberBackdrop_ = std::make_shared<_PWBackdropView>(fullScreenGrabberContainer_->bounds(),
                                                                       _PWBackdropViewSettings::settingsForPrivateStyle(2060, HTGraphicsQuality()));
        fullScreenGrabberBackdrop_->setGroupName("ControlCenter");
        // The panel's frost over the blur.
        fullScreenGrabberBackdrop_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.18, 0.7));
        fullScreenGrabberContainer_->addSubview(fullScreenGrabberBackdrop_);
        fullScreenChevron_ = HTChevronView::withColor(HTUIControlCenterControlColorForState(0));
        HTUIControlCenterControlConfigureForState(*fullScreenChevron_, 0);
        fullScreenGrabberContainer_->addSubview(fullScreenChevron_);
    }
    gotFirstBackdropUpdate_ = false;
    fullScreenGrabberBackdrop_->setComputesColorSettings(true);
    fullScreenGrabberBackdrop_->setAppliesOutputSettingsAnimationDuration(1.0);
    fullScreenChevron_->setStateAnimated(-1, false);
    fullScreenChevron_->sizeToFit();
    const FNRect bounds = fullScreenGrabberContainer_->bounds();
    const FNSize chevron = fullScreenChevron_->bounds().size;
    fullScreenChevron_->setFrame(FNRect::make(std::floor((bounds.size.width - chevron.width) / 2),
                                              std::floor((bounds.size.height - chevron.height) / 2) - 3, chevron.width,
                                              chevron.height));
    const FNRect root = rootView_->bounds();
    fullScreenGrabberContainer_->setFrame(FNRect::make(std::floor(root.midX() - kGrabberWidth / 2), root.maxY(),
                                                       kGrabberWidth, kGrabberHeight));
    rootView_->addSubview(fullScreenGrabberContainer_);
}

void HTControlCenterController::hideGrabberAnimatedCompletion(bool animated, const Completion& completion)
{
    inGrabberOnlyMode_ = false;
    auto container = fullScreenGrabberContainer_;
    if (!container || !container->superview())
        return;
    const double height = rootView_->bounds().size.height;
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        animated ? kGrabberAnimationDuration : 0,
        [container, height] {
            FNRect frame = container->frame();
            frame.origin.y = height;
            container->setFrame(frame);
        },
        [weakSelf, container, completion](bool) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // A grabber shown again in the meantime stays.
            if (self->inGrabberOnlyMode_)
                return;
            container->removeFromSuperview();
            self->viewController_->trackChevronView(nullptr);
            self->_endPresentation();
            if (completion)
                completion();
        });
}

void HTControlCenterController::_updateGrabberVisibility()
{
    auto container = fullScreenGrabberContainer_;
    if (!container || !container->superview() || animatingInitialPresentation_)
        return;
    auto panelChevron = viewController_->chevronView();
    const double panelTop = rootView_->bounds().size.height - viewController_->revealPercentage() * _yValueForOpen();
    if (panelChevron && panelChevron->superview()) {
        const FNRect mine = container->convertRectFromView(panelChevron->frame(), panelChevron->superview().get());
        if (mine.minY() < fullScreenChevron_->frame().minY() && container->frame().minY() > panelTop) {
            hideGrabberAnimatedCompletion(false, nullptr);
            return;
        }
    }
    if (gotFirstBackdropUpdate_)
        rootView_->bringSubviewToFront(container);
}
