#include "bulletins/HTBannerContainerViewController.h"

#include "bulletins/HTBannerButtonView.h"
#include "bulletins/HTBannerContainerView.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerTapGestureRecognizer.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "core/HTCommon.h"
#include "device/HTBacklightController.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTUIBannerContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool bannerContainerNearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-6; }

bool bannerContainerUILocked()
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    return lockScreen && lockScreen->isUILocked();
}

} // namespace

HTBannerContainerViewController::HTBannerContainerViewController()
    : resignActiveAssertion_(std::make_shared<SHUIApplicationSceneDeactivationAssertion>(kDeactivationReason))
{
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {PWKeyboardPrivateWillShowNotification, PWKeyboardPrivateWillHideNotification,
                             PWKeyboardPrivateWillChangeFrameNotification}) {
        // The observations die with the controller, so the block may use it.
        keyboardObservations_.push_back(center->addObserverForName(
            name, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) { _keyboardWillChange(note->userInfo()); }));
    }
}

HTBannerContainerViewController::~HTBannerContainerViewController()
{
    keyboardObservations_.clear();
    if (remoteLoadingTimeout_)
        remoteLoadingTimeout_->cancel();
    if (interactiveViewController_) {
        interactiveViewController_->setDelegate(nullptr);
        if (interactiveViewController_->respondsToDisconnect())
            interactiveViewController_->disconnect();
    }
    if (buttonViewController_)
        buttonViewController_->setDelegate(nullptr);
    if (accessoryViewController_) {
        accessoryViewController_->setDelegate(nullptr);
        accessoryViewController_->disconnect();
    }
    if (secondaryContentViewController_)
        secondaryContentViewController_->disconnect();
    if (inlayContentViewController_)
        inlayContentViewController_->disconnect();
    resignActiveAssertion_->relinquish();
}

std::shared_ptr<HTBannerContainerViewController> HTBannerContainerViewController::self()
{
    return std::static_pointer_cast<HTBannerContainerViewController>(shared_from_this());
}

HTBannerContainerView* HTBannerContainerViewController::containerView() const
{
    return static_cast<HTBannerContainerView*>(viewIfLoaded().get());
}

std::shared_ptr<PWView> HTBannerContainerViewController::_newBackgroundViewWithFrame(const FNRect& frame)
{
    std::shared_ptr<PWView> view;
    // At full quality what lies under a banner with a keyboard is blurred, else tinted.
    if (HTGraphicsQuality() == 100) {
        auto backdrop = std::make_shared<_PWBackdropView>(frame, _PWBackdropViewSettings::settingsForPrivateStyle(11050));
        backdrop->setInputBlurRadius(10);
        backdrop->setGroupName("HTNotificationCenterBackdropGroupName");
        view = backdrop;
    } else {
        view = std::make_shared<PWView>(frame);
        view->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 8.0 / 255, 21.0 / 255, 0.638));
    }
    return view;
}

void HTBannerContainerViewController::loadView()
{
    pulledDown_ = false;
    chrome_ = HTBannerContextView::withFrame({});
    backgroundView_ = _newBackgroundViewWithFrame({});
    backgroundView_->setAlpha(0);
    auto container = std::make_shared<HTBannerContainerView>(FNRect{});
    tapRecognizer_ = std::make_shared<HTBannerTapGestureRecognizer>();
    std::weak_ptr<HTBannerContainerView> weakContainer = container;
    tapRecognizer_->setTouchesBeganBlock([weakContainer](const auto&) {
        if (auto strong = weakContainer.lock())
            strong->setHighlighted(true);
    });
    tapRecognizer_->setTouchesEndedBlock([weakContainer](const auto&) {
        if (auto strong = weakContainer.lock())
            strong->setHighlighted(false);
    });
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    tapRecognizer_->addTargetAction(self(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto strong = weakSelf.lock())
            strong->_handleBannerTapGesture();
    });
    tapRecognizer_->setDelegate(self());
    chrome_->addGestureRecognizer(tapRecognizer_);
    containerTapRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    containerTapRecognizer_->addTargetAction(self(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto strong = weakSelf.lock())
            strong->_handleBannerContainerTapGesture(recognizer);
    });
    containerTapRecognizer_->setDelegate(self());
    container->addGestureRecognizer(containerTapRecognizer_);
    container->setBackgroundView(backgroundView_);
    container->setBannerView(chrome_);
    setView(container);
}

void HTBannerContainerViewController::_handleBannerContainerTapGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!recognizer || recognizer->state() != PWGestureRecognizerState::Ended || !pulledDown_ || !manualDismissalEnabled_)
        return;
    if (auto delegate = delegate_.lock())
        delegate->bannerViewControllerDidRequestDismissal(self());
}

std::shared_ptr<HTBannerContextView> HTBannerContainerViewController::_bannerViewCreatingIfNecessary()
{
    view();
    return chrome_;
}

void HTBannerContainerViewController::setBannerContextWithReplaceReasonCompletion(
    const std::shared_ptr<HTUIBannerContext>& context, int reason, std::function<void()> completion)
{
    if (context_ && context == context_) {
        if (completion)
            completion();
        return;
    }
    context_ = context;
    _bannerViewCreatingIfNecessary();
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    _loadRemoteViewControllersWithCompletion([weakSelf, context, reason, completion = std::move(completion)]() mutable {
        auto strong = weakSelf.lock();
        // A newer context took the banner while this one loaded: it answers for itself.
        if (!strong || strong->context_ != context)
            return;
        auto chrome = strong->_bannerViewCreatingIfNecessary();
        chrome->setSeparatorVisible(true);
        chrome->setBannerContextWithReplaceReason(context, reason);
        strong->_updateMaximumHeights();
        if (strong->presented_)
            strong->_layOutContainer();
        // The completion comes on a later turn, as a source's content loading would answer.
        FNQueue::main()->async([weakSelf, completion = std::move(completion)] {
            if (weakSelf.lock() && completion)
                completion();
        });
    });
}

void HTBannerContainerViewController::invalidate()
{
    _stopMotionGestureObservation();
    if (context_)
        context_->invalidate();
    if (bannerContainerUILocked())
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetLockScreenIdleTimer();
    resignActiveAssertion_->relinquish();
}

bool HTBannerContainerViewController::canPullDown() const
{
    auto item = context_ ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context_->item()) : nullptr;
    return item && (!item->subActions().empty() || interactiveViewController_);
}

int HTBannerContainerViewController::_interfaceOrientation() const
{
    auto container = viewIfLoaded();
    auto window = container ? container->window() : nullptr;
    return window ? window->interfaceOrientation() : 1;
}

FNRect HTBannerContainerViewController::_bannerFrameForOrientation(int orientation) const
{
    FNRect bounds = PWScreen::mainScreen()->_referenceBounds();
    if (orientation == 3 || orientation == 4)
        std::swap(bounds.size.width, bounds.size.height);
    const double height = chrome_ ? std::max(chrome_->minimumHeight(), chrome_->frame().size.height) : 0;
    return {{bounds.origin.x, 0}, {bounds.size.width, height}};
}

double HTBannerContainerViewController::bannerHeight() const
{
    return chrome_ ? std::max(chrome_->minimumHeight(), chrome_->frame().size.height) : 0;
}

double HTBannerContainerViewController::_bannerContentHeight() const
{
    return chrome_ ? chrome_->sizeThatFits(PWScreen::mainScreen()->bounds().size).height : 0;
}

double HTBannerContainerViewController::preferredMaximumHeight() const
{
    return chrome_ ? std::max(_bannerContentHeight() + _preferredPullDownViewHeight(), chrome_->minimumHeight()) : 0;
}

double HTBannerContainerViewController::_preferredPullDownViewHeight() const
{
    if (interactiveViewController_)
        return interactiveViewController_->preferredContentSize().height;
    return buttonViewController_ ? buttonViewController_->preferredContentSize().height : 0;
}

double HTBannerContainerViewController::_minimumBannerContentHeight() const
{
    return chrome_ ? std::min(_bannerContentHeight(), chrome_->minimumHeight()) : 0;
}

double HTBannerContainerViewController::_pullDownViewHeight() const
{
    return std::min(std::max(_preferredPullDownViewHeight(), 0.0), maximumBannerHeight_ - _minimumBannerContentHeight());
}

void HTBannerContainerViewController::_updateMaximumHeights() { _updateMaximumHeightsWithOrientation(_interfaceOrientation()); }

void HTBannerContainerViewController::_updateMaximumHeightsWithOrientation(int orientation)
{
    auto container = containerView();
    if (!container || !chrome_)
        return;
    const double screenHeight = HTMainScreenBoundsForInterfaceOrientation(orientation).size.height;
    // A keyboard frame as tall as the screen is one turned across it: its width is its height.
    const double keyboard =
        keyboardFrame_.size.height < screenHeight ? keyboardFrame_.size.height : keyboardFrame_.size.width;
    container->setMaximumHeight(screenHeight - keyboard);
    maximumBannerHeight_ = std::min(container->maximumHeight(), preferredMaximumHeight());
    const bool wasPulledDown = chrome_->isPulledDown();
    chrome_->setMaximumHeight(maximumBannerHeight_);
    const bool isPulledDown = chrome_->isPulledDown();
    chrome_->setPullDownViewHeight(_pullDownViewHeight());
    if ((wasPulledDown || isPulledDown) && !bannerContainerNearlyEqual(chrome_->frame().size.height, 0)) {
        FNRect frame = chrome_->frame();
        frame.size.height = maximumBannerHeight_;
        chrome_->setFrame(frame);
    }
}

void HTBannerContainerViewController::setBannerPullDisplacement(double displacement)
{
    if (!chrome_)
        return;
    const bool wasPulledDown = chrome_->isPulledDown();
    FNRect frame = chrome_->frame();
    if (displacement < 0) {
        frame.origin.y = displacement;
    } else {
        frame.origin.y = 0;
        double height = chrome_->minimumHeight() + displacement;
        const double maximum = chrome_->maximumHeight();
        if (height > maximum)
            height = maximum + (height - maximum) / kRubberBandFactor;
        if (wasPulledDown)
            height = std::max(height, maximum);
        frame.size.height = height;
    }
    PWView::performWithoutAnimation([&] { chrome_->setFrame(frame); });
    const double percentage = !canPullDown() || chrome_->isPulledDown()
                                  ? (frame.size.height - std::fabs(frame.origin.y)) / std::max(maximumBannerHeight_, 1.0)
                                  : chrome_->percentPulledDown();
    setBannerPullPercentage(percentage);
}

void HTBannerContainerViewController::setBannerPullPercentage(double percentage)
{
    pullPercentage_ = percentage;
    auto container = containerView();
    if (canPullDown() && showsKeyboard()) {
        backgroundView_->setAlpha(percentage);
        container->setModal(percentage > 0);
    }
    if (container)
        container->setNeedsLayout();
    if (percentage >= 1 && chrome_) {
        FNRect frame = chrome_->frame();
        frame.size.height = std::max(frame.size.height, maximumBannerHeight_);
        chrome_->setFrame(frame);
        if (canPullDown())
            _noteDidPullDown();
    }
}

void HTBannerContainerViewController::_noteDidPullDown()
{
    if (pulledDown_)
        return;
    pulledDown_ = true;
    resignActiveAssertion_->acquire();
    if (bannerContainerUILocked())
        if (auto backlight = HTBacklightController::sharedInstanceIfExists()) {
            backlight->cancelLockScreenIdleTimer();
            backlight->resetIdleTimerAndUndim(true);
        }
    if (auto delegate = delegate_.lock())
        delegate->bannerViewControllerDidPullDown(self());
}

void HTBannerContainerViewController::_keyboardWillChange(const FNValue& userInfo)
{
    const FNValue& end = userInfo[PWKeyboardFrameEndUserInfoKey];
    if (end.isNull())
        return;
    const double duration = userInfo[PWKeyboardAnimationDurationUserInfoKey].doubleValue();
    const double before = maximumBannerHeight_;
    auto apply = [&] {
        keyboardFrame_ = PWRectFromValue(end);
        _updateMaximumHeights();
        _layOutContainer();
    };
    if (duration > 0)
        PWView::animateWithDurationAnimations(duration, apply);
    else
        apply();
    if (before > maximumBannerHeight_ && !bannerContainerNearlyEqual(before, maximumBannerHeight_))
        if (auto delegate = delegate_.lock())
            delegate->bannerViewControllerDidShrinkForKeyboard(self());
}

void HTBannerContainerViewController::_layOutContainer()
{
    if (auto container = viewIfLoaded()) {
        container->setNeedsLayout();
        container->layoutIfNeeded();
    }
}

const std::shared_ptr<PWView>& HTBannerContainerViewController::bannerContentView() const
{
    static const std::shared_ptr<PWView> none;
    return chrome_ ? chrome_->contentView() : none;
}

void HTBannerContainerViewController::viewWillLayoutSubviews()
{
    auto container = viewIfLoaded();
    if (!container || !container->superview())
        return;
    const FNRect bounds = container->superview()->bounds();
    if (!(container->frame() == bounds))
        container->setFrame(bounds);
}

void HTBannerContainerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    if (!coordinator)
        return;
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    coordinator->animateAlongsideTransitionCompletion(
        [weakSelf](const std::shared_ptr<PWViewControllerTransitionCoordinator>& context) {
            auto strong = weakSelf.lock();
            auto window = std::dynamic_pointer_cast<PWWindow>(context->containerView());
            if (!strong || !strong->chrome_ || !window)
                return;
            // The banner spans the screen's width as it will be turned.
            const int orientation = window->_toWindowOrientation();
            strong->chrome_->setFrame(strong->_bannerFrameForOrientation(orientation));
            strong->_updateMaximumHeightsWithOrientation(orientation);
            if (auto superview = strong->chrome_->superview())
                superview->layoutBelowIfNeeded();
        },
        nullptr);
}

double HTBannerContainerViewController::transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>&)
{
    return dismissing_ ? kDismissalDuration : kPresentationDuration;
}

void HTBannerContainerViewController::animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context)
{
    if (!presenting_ && !dismissing_)
        return;
    _runTransition(context->isAnimated(), [context](bool finished) {
        context->completeTransition(finished && !context->transitionWasCancelled());
    });
}

void HTBannerContainerViewController::_runTransition(bool animated, std::function<void(bool)> finish)
{
    auto container = viewIfLoaded();
    const FNRect shown = _bannerFrameForOrientation(_interfaceOrientation());
    PWView::Animations animations;
    if (presenting_) {
        FNRect start = shown;
        start.origin.y = -shown.size.height;
        // The window's space stands upright; its readers take the frame in the interface's terms
        // (its height is what the banner covers at the top), so a turned interface turns it back.
        const FNRect inWindow =
            PWWindowConvertRectFromOrientationToOrientation(container->convertRectToView(start, nullptr), 1, _interfaceOrientation(),
                                                            PWScreen::mainScreen()->_referenceBounds().size);
        FNNotificationCenter::defaultCenter()->postNotificationName(
            "HTBulletinWindowWillPresentBulletinNotification", shared_from_this(),
            FNValue::dictionary({{"HTBulletinPresentationAnimator", FNValue(shared_from_this())},
                                 {"HTBulletinPresentationFrame", PWValueWithRect(inWindow)}}));
        PWView::performWithoutAnimation([&] {
            chrome_->setFrame(start);
            _layOutContainer();
            backgroundView_->setAlpha(0);
        });
        const bool modal = context_ && context_->requestsModalPresentation();
        animations = [this, shown, modal] {
            chrome_->setFrame(shown);
            _layOutContainer();
            if (modal)
                backgroundView_->setAlpha(1);
        };
    } else {
        FNNotificationCenter::defaultCenter()->postNotificationName(
            "HTBulletinWindowWillDismissBulletinNotification", shared_from_this(),
            FNValue::dictionary({{"HTBulletinPresentationAnimator", FNValue(shared_from_this())}}));
        animations = [this] {
            chrome_->setTransform(FNAffineTransform::translation(0, -chrome_->bounds().size.height));
            backgroundView_->setAlpha(0);
        };
    }
    if (!animated) {
        PWView::performWithoutAnimation(animations);
        finish(true);
        return;
    }
    PWView::animateWithDurationAnimationsCompletion(transitionDuration(nullptr), animations, std::move(finish));
}

void HTBannerContainerViewController::presentInViewController(const std::shared_ptr<PWViewController>& parent,
                                                              bool animated, std::function<void()> completion)
{
    auto self = this->self();
    auto container = view();
    auto parentView = parent->view();
    parent->addChildViewController(self);
    PWView::performWithoutAnimation([&] {
        container->setFrame(parentView->bounds());
        chrome_->setTransform(FNAffineTransform::identity());
    });
    parentView->addSubview(container);
    didMoveToParentViewController(parent);
    _updateMaximumHeights();
    presenting_ = true;
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self;
    auto context = std::make_shared<PWViewControllerTransitionContext>(self, animated);
    context->_transitionCoordinator()->animateAlongsideTransitionCompletion(
        nullptr, [weakSelf, completion = std::move(completion)](const auto&) {
            auto strong = weakSelf.lock();
            if (!strong || !strong->presenting_)
                return;
            // Inside the transition still, so nothing starts a banner on top of it.
            if (completion)
                completion();
            strong->presenting_ = false;
            strong->presented_ = true;
            strong->_endTransition();
        });
    animateTransition(context);
}

void HTBannerContainerViewController::dismissAnimated(bool animated, std::function<void()> completion)
{
    if (!viewIfLoaded() || !presented_ || dismissing_)
        return;
    dismissing_ = true;
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    auto context = std::make_shared<PWViewControllerTransitionContext>(self(), animated);
    context->_transitionCoordinator()->animateAlongsideTransitionCompletion(
        nullptr, [weakSelf, completion = std::move(completion)](const auto&) {
            auto strong = weakSelf.lock();
            if (!strong)
                return;
            strong->willMoveToParentViewController(nullptr);
            if (strong->viewIfLoaded())
                strong->viewIfLoaded()->removeFromSuperview();
            strong->removeFromParentViewController();
            strong->presented_ = false;
            if (completion)
                completion();
            strong->dismissing_ = false;
            strong->_endTransition();
        });
    animateTransition(context);
}

void HTBannerContainerViewController::runAfterTransition(std::function<void()> block)
{
    if (presenting_ || dismissing_)
        afterTransition_.push_back(std::move(block));
    else if (block)
        block();
}

void HTBannerContainerViewController::_endTransition()
{
    for (auto& block : std::exchange(afterTransition_, {}))
        if (block)
            block();
}

void HTBannerContainerViewController::abandonPresentation()
{
    if (!presenting_)
        return;
    presenting_ = false;
    if (auto container = viewIfLoaded()) {
        if (chrome_)
            chrome_->removeAllAnimations();
        container->removeAllAnimations();
        container->removeFromSuperview();
    }
    willMoveToParentViewController(nullptr);
    removeFromParentViewController();
    _endTransition();
}
