#include "lockscreen/HTLockScreenView.h"

#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNGuardedBlock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "gestures/HTChevronView.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "hearthuiservices/HTNumberPadWithDelegate.h"
#include "hearthuiservices/HTPasscodeKeyboard.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTFlickerWallpaperSettings.h"
#include "settings/HTLockScreenPasscodeSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <climits>
#include <cmath>

namespace {

constexpr const char* kTemporaryPasscodeButtonHysteresis = "TemporaryPasscodeButtonHysteresis";
constexpr double kDefaultPanHysteresis = 10;

FNRect zeroRect()
{
    return FNRect::make(0, 0, 0, 0);
}

FNRect lockScreenMainScreenBounds()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->bounds() : zeroRect();
}

bool rectsIntersect(const FNRect& a, const FNRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

std::shared_ptr<HTLockScreenPasscodeSettings> passcodeSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->passcodeSettings();
}

} // namespace

// MARK: - Scroll view

void HTLockScreenScrollView::setUserInteractionEnabledLogged(bool enabled)
{
    HTFLog("setting lock screen scroll view interaction enabled (%d) possibly for no reason", enabled ? 1 : 0);
    setUserInteractionEnabled(enabled);
}

bool HTLockScreenScrollView::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                 const std::shared_ptr<PWTouch>& touch)
{
    if (recognizer != panGestureRecognizer())
        return true;
    auto lockScreen = lockScreenView();
    auto passcode = passcodeView();
    for (auto view = touch ? touch->view() : nullptr; view; view = view->superview()) {
        if (passcode && passcode->style() == HTUIPasscodeStyleAlphanumeric && dynamic_cast<HTPasscodeKeyboard*>(view.get()))
            return false;
        if (lockScreen && lockScreen->isScrolling() && passcode && passcode->style() != HTUIPasscodeStyleAlphanumeric &&
            dynamic_cast<HTNumberPadWithDelegate*>(view.get()))
            return !lockScreen->_reachedThreshold();
        if (lockScreen && lockScreen->_disallowScrollingInTouchedView(view))
            return false;
    }
    return true;
}

bool HTLockScreenScrollView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other)
{
    // The failure recognizer watches the same finger as the pan, so that it can stop it.
    auto lockScreen = lockScreenView();
    if (!lockScreen)
        return false;
    const auto& failure = lockScreen->slideToUnlockFailureRecognizer();
    return recognizer == failure || other == failure;
}

// MARK: - Creation

HTLockScreenView::HTLockScreenView(const FNRect& frame) : HTAlertView(frame) {}

std::shared_ptr<HTLockScreenView> HTLockScreenView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTLockScreenView>(frame);
    view->addViews();
    view->legibilitySettings_ = _PWLegibilitySettings::sharedInstanceForStyle(1);
    view->slideToUnlockFailureRecognizer_ = std::make_shared<HTSlideToUnlockFailureRecognizer>();
    std::weak_ptr<HTLockScreenView> weak = view;
    view->slideToUnlockFailureRecognizer_->addTargetAction(view, [weak](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto self = weak.lock())
            self->_slideToUnlockFailureGestureRecognizerChanged();
    });
    view->slideToUnlockFailureRecognizer_->setDelegate(view->scrollView_);
    view->slideToUnlockFailureRecognizer_->setRelativeView(view->scrollView_->superview());
    view->observeNotifications();
    view->_addBounceAnimator();
    return view;
}

HTLockScreenView::~HTLockScreenView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    if (statusBarAssertion_)
        statusBarAssertion_->invalidate();
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
    if (fakeTimeBarFadeOut_)
        fakeTimeBarFadeOut_->cancel();
    if (delayedStartTimer_)
        delayedStartTimer_->invalidate();
    if (shakeEndTimer_)
        shakeEndTimer_->invalidate();
    if (scrollView_) {
        scrollView_->setPasscodeView(nullptr);
        scrollView_->setLockScreenView(nullptr);
        scrollView_->setDelegate(nullptr);
        if (slideToUnlockFailureRecognizer_)
            scrollView_->removeGestureRecognizer(slideToUnlockFailureRecognizer_);
    }
    if (slideToUnlockView_) {
        slideToUnlockView_->setDelegate(nullptr);
        slideToUnlockView_->stopAnimating();
    }
}

void HTLockScreenView::addViews()
{
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(-2);
    settings->setBackdropVisible(true);
    settings->setSaturationDeltaFactor(1.8);
    wallpaperBlurView_ = std::make_shared<_PWBackdropView>(lockScreenMainScreenBounds(), settings);
    wallpaperBlurView_->setComputesColorSettings(false);
    wallpaperBlurView_->setAlpha(0);
    addSubview(wallpaperBlurView_);
    defaultUnderlayPropertiesFactory_ = HTLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(0);
    _setCurrentBlurRadius(defaultUnderlayPropertiesFactory_->propertiesWithDeviceDefaultGraphicsQuality()->blurRadius());

    foregroundView_ = std::make_shared<PWView>(zeroRect());
    foregroundView_->setOpaque(false);
    addSubview(foregroundView_);

    whiteUnderlayView_ = std::make_shared<PWView>(lockScreenMainScreenBounds());
    whiteUnderlayView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    whiteUnderlayView_->setAlpha(0);
    foregroundView_->addSubview(whiteUnderlayView_);

    scrollView_ = newScrollView();
    foregroundView_->addSubview(scrollView_);

    const auto tint = defaultUnderlayPropertiesFactory_->propertiesWithDeviceDefaultGraphicsQuality()->tintColor();
    passcodeOverlayView_ = std::make_shared<PWView>(zeroRect());
    passcodeOverlayView_->setBackgroundColor(tint);
    passcodeOverlayView_->setAlpha(0);
    scrollView_->addSubview(passcodeOverlayView_);
    passcodeOverscrollBackgroundView_ = std::make_shared<PWView>(zeroRect());
    passcodeOverscrollBackgroundView_->setBackgroundColor(tint);
    passcodeOverscrollBackgroundView_->setAlpha(0);
    passcodeOverscrollBackgroundView_->setHidden(true);
    scrollView_->addSubview(passcodeOverscrollBackgroundView_);
    foregroundLockView_ = std::make_shared<PWView>(zeroRect());
    foregroundLockView_->setOpaque(false);
    scrollView_->addSubview(foregroundLockView_);

    foregroundLockUnderlayView_ = std::make_shared<PWView>(zeroRect());
    foregroundLockUnderlayView_->setBackgroundColor(tint);
    foregroundLockUnderlayView_->setAlpha(0);
    foregroundLockUnderlayView_->setUserInteractionEnabled(false);
    foregroundLockView_->addSubview(foregroundLockUnderlayView_);
    foregroundLockContentView_ = std::make_shared<PWView>(zeroRect());
    foregroundLockContentView_->setOpaque(false);
    foregroundLockView_->addSubview(foregroundLockContentView_);
    foregroundLockContentOverlaysView_ = std::make_shared<HTInteractionPassThroughView>(zeroRect());
    foregroundLockView_->addSubview(foregroundLockContentOverlaysView_);
    foregroundLockHUDView_ = std::make_shared<HTInteractionPassThroughView>(zeroRect());
    foregroundLockView_->addSubview(foregroundLockHUDView_);

    slideToUnlockParentSpringView_ = std::make_shared<HTInteractionPassThroughView>(zeroRect());
    slideToUnlockSpringView_ = std::make_shared<PWView>(zeroRect());
    slideToUnlockParentSpringView_->setOpaque(false);
    slideToUnlockSpringView_->setOpaque(false);
    slideToUnlockView_ = std::make_shared<_PWGlintyStringView>(
        _defaultSlideToUnlockText(), PWFont::systemFontOfSize(HTFLockScreenMetrics::slideToUnlockFontSize()));
    slideToUnlockView_->setDelegate(std::static_pointer_cast<HTLockScreenView>(shared_from_this()));
    slideToUnlockView_->setAdjustsFontSizeToFitWidth(true);
    slideToUnlockView_->setChevronStyle(1);
    slideToUnlockView_->updateText();
    slideToUnlockSpringView_->addSubview(slideToUnlockView_);
    slideToUnlockParentSpringView_->addSubview(slideToUnlockSpringView_);
    foregroundLockHUDView_->addSubview(slideToUnlockParentSpringView_);

    _addGrabberViews();
}

std::shared_ptr<HTLockScreenScrollView> HTLockScreenView::newScrollView()
{
    auto scrollView = std::make_shared<HTLockScreenScrollView>();
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(true);
    scrollView->setAlwaysBounceHorizontal(true);
    scrollView->setDelegate(std::static_pointer_cast<HTLockScreenView>(shared_from_this()));
    scrollView->setClipsToBounds(false);
    scrollView->setOpaque(false);
    scrollView->setLockScreenView(std::static_pointer_cast<HTLockScreenView>(shared_from_this()));
    scrollView->panGestureRecognizer()->setDelegate(scrollView);
    return scrollView;
}

void HTLockScreenView::observeNotifications()
{
    auto center = FNNotificationCenter::defaultCenter();
    std::weak_ptr<FNObject> owner = shared_from_this();
    auto self = [this] { return this; };
    center->addObserverForName(owner, HTNotificationCenterControllerDidPresentNotification, nullptr, nullptr,
                               [self](const std::shared_ptr<FNNotification>&) { self()->_notificationCenterDidPresent(); });
    for (const char* name : {HTNotificationCenterControllerMayDismissNotification, HTNotificationCenterControllerWillDismissNotification})
        center->addObserverForName(owner, name, nullptr, nullptr,
                                   [self](const std::shared_ptr<FNNotification>&) { self()->_notificationCenterWillDismiss(); });
}

bool HTLockScreenView::isRightToLeft()
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

bool HTLockScreenView::isTablet()
{
    return HTDeviceIsTablet();
}

// MARK: - Pages

std::int32_t HTLockScreenView::pageNumberForLockScreenPage(HTLockScreenPage page)
{
    const bool rightToLeft = isRightToLeft();
    if (page == HTLockScreenPagePasscode)
        return rightToLeft ? 1 : 0;
    if (page == HTLockScreenPageLock)
        return rightToLeft ? 0 : 1;
    return INT32_MAX;
}

HTLockScreenPage HTLockScreenView::lockScreenPageForPageNumber(std::int32_t number)
{
    return number == pageNumberForLockScreenPage(HTLockScreenPageLock) ? HTLockScreenPageLock : HTLockScreenPagePasscode;
}

double HTLockScreenView::horizontalOffsetForLockScreenPage(HTLockScreenPage page) const
{
    return static_cast<double>(pageNumberForLockScreenPage(page)) * bounds().size.width;
}

bool HTLockScreenView::_isScrollOffsetOnPage() const
{
    const double offset = static_cast<double>(pageNumberForLockScreenPage(currentPage_)) * scrollView_->bounds().size.width;
    return std::fabs(scrollView_->contentOffset().x - offset) < 1;
}

void HTLockScreenView::_scrollBy(double distance)
{
    scrollView_->setContentOffset({horizontalOffsetForLockScreenPage(currentPage_) + distance, scrollView_->bounds().origin.y});
}

double HTLockScreenView::_percentScrolledForOffset(double offset) const
{
    const double width = scrollView_->frame().size.width;
    if (!(width > 0))
        return 0;
    return isRightToLeft() ? offset / width : 1 - offset / width;
}

double HTLockScreenView::_percentScrolled() const
{
    return _percentScrolledForOffset(scrollView_->contentOffset().x);
}

bool HTLockScreenView::_reachedThreshold() const
{
    return currentPage_ == HTLockScreenPageLock && _percentScrolled() > 0.75;
}

void HTLockScreenView::_setScrollingEnabled(bool enabled)
{
    scrollView_->setScrollEnabled(enabled);
}

void HTLockScreenView::resetContentOffsetToCurrentPage()
{
    scrollView_->setContentOffset({horizontalOffsetForLockScreenPage(currentPage_), scrollView_->bounds().origin.y});
    if (auto application = PWApplication::sharedApplication())
        application->_cancelAllTouches();
}

void HTLockScreenView::scrollToPageAnimatedCompletion(HTLockScreenPage page, bool animated, Completion completion)
{
    const FNPoint offset{horizontalOffsetForLockScreenPage(page), scrollView_->bounds().origin.y};
    // A slide still under way has not changed the current page yet; left to run, it would land
    // where the finger sent it (a lock made meanwhile would be undone by the slide's unlock).
    const bool settledThere = page == currentPage_ && !scrolling_ && scrollView_->contentOffset() == offset;
    if (settledThere || !_isValidPage(page)) {
        if (completion)
            completion();
        return;
    }
    if (page != currentPage_)
        if (auto delegate = delegate_.lock())
            delegate->lockScreenViewWillScrollToPage(*this, page);
    if (completion)
        scrollCompletionBlocks_.push_back(std::move(completion));
    if (animated && scrollView_->window()) {
        _beginCrossfadingFakeStatusBars();
        scrollView_->setContentOffsetAnimated(offset, true);
        return;
    }
    scrollView_->setContentOffset(offset);
    _scrollingDidFinish();
}

void HTLockScreenView::_setCurrentPage(HTLockScreenPage page)
{
    if (page == currentPage_)
        return;
    currentPage_ = page;
    if (auto delegate = delegate_.lock())
        delegate->lockScreenViewDidScrollToPage(*this, page);
    if (page != HTLockScreenPagePasscode)
        _setEnableTemporaryPasscodeButtonHysteresis(false);
    if (!slideToUnlockFailureRecognizer_)
        return;
    if (page == HTLockScreenPageLock)
        scrollView_->addGestureRecognizer(slideToUnlockFailureRecognizer_);
    else if (page == HTLockScreenPagePasscode)
        scrollView_->removeGestureRecognizer(slideToUnlockFailureRecognizer_);
}

void HTLockScreenView::_scrollingDidFinish()
{
    const double width = scrollView_->frame().size.width;
    double number = width > 0 ? std::round(scrollView_->contentOffset().x / width) : 0;
    number = std::clamp(number, 0.0, 1.0);
    auto weak = FNWeakSelf(this);
    FNQueue::main()->asyncAfter(0.1, [weak] {
        if (auto self = weak.lock(); self && !self->scrolling_)
            self->_setAllowPasscodeCharacterUndoOnTouchesCancelled(true);
    });
    const HTLockScreenPage page = lockScreenPageForPageNumber(static_cast<std::int32_t>(number));
    if (auto delegate = delegate_.lock())
        delegate->lockScreenViewDidEndScrollingOnPage(*this, page);
    _setCurrentPage(page);
    auto completions = std::move(scrollCompletionBlocks_);
    scrollCompletionBlocks_.clear();
    for (const auto& completion : completions)
        completion();
    startingContentOffset_ = {0, 0};
    scrolling_ = false;
    _endCrossfadingFakeStatusBars();
}

void HTLockScreenView::_setEnableTemporaryPasscodeButtonHysteresis(bool enabled)
{
    auto pan = scrollView_->panGestureRecognizer();
    if (!enabled) {
        setScrollingDisabledForRequester(false, kTemporaryPasscodeButtonHysteresis);
        pan->setHysteresis(kDefaultPanHysteresis);
        return;
    }
    auto settings = passcodeSettings();
    switch (settings->scrollBehavior()) {
    case 0:
        pan->setHysteresis(kDefaultPanHysteresis);
        break;
    case 1:
        pan->setHysteresis(settings->fixedHysteresis());
        break;
    case 3:
        setScrollingDisabledForRequester(true, kTemporaryPasscodeButtonHysteresis);
        break;
    default: {
        const FNSize circle = HTUIPasscodeLockNumberPad::inputButtonCircleSize();
        const FNEdgeInsets spacing = HTUIPasscodeLockNumberPad::inputButtonCircleSpacing();
        pan->setHysteresis(circle.width + spacing.left + spacing.right +
                           circle.width * settings->percentOfNextButtonIncluded());
        break;
    }
    }
}

void HTLockScreenView::_setAllowPasscodeCharacterUndoOnTouchesCancelled(bool allow)
{
    if (auto keypad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(passcodeView_))
        keypad->setUndoInputOnTouchCancellation(allow);
}

bool HTLockScreenView::_disallowScrollingInTouchedView(const std::shared_ptr<PWView>& view) const
{
    return view && view == mediaControlsView_;
}

void HTLockScreenView::_preventScrollingOnGrabberView(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    auto pan = scrollView_->panGestureRecognizer();
    for (const auto& recognizer : view->gestureRecognizers())
        pan->requireGestureRecognizerToFail(recognizer);
}

void HTLockScreenView::_noteWillDisappear()
{
    scrollView_->setDelegate(nullptr);
}

// MARK: - Scroll view delegate

void HTLockScreenView::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>&)
{
    if (auto delegate = delegate_.lock())
        delegate->lockScreenViewDidBeginScrolling(*this);
    scrollView_->setPagingEnabled(true);
    if (bounceAnimator_ && bounceAnimator_->isAnimating())
        bounceAnimator_->cancelAnimation();
    // A drag takes the live wallpaper's press away: off and on again cancels it.
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto flicker = root ? root->flickerWallpaperSettings() : nullptr;
    if (flicker && flicker->scrollCancelsKnoll() && flickerGestureRecognizer_ && flickerGestureRecognizer_->isEnabled()) {
        flickerGestureRecognizer_->setEnabled(false);
        flickerGestureRecognizer_->setEnabled(true);
    }
    _beginCrossfadingFakeStatusBars();
    if (startingContentOffset_.x == 0 && startingContentOffset_.y == 0)
        startingContentOffset_ = scrollView_->contentOffset();
    scrolling_ = true;
}

void HTLockScreenView::scrollViewDidScroll(const std::shared_ptr<PWScrollView>&)
{
    const double percent = _percentScrolled();
    _adjustTopAndBottomGrabbersForPercentScrolled(percent);
    _adjustTextBlurForPercentScrolled(percent);
    FNRect text = foregroundLockHUDView_->convertRectToView(slideToUnlockSpringView_->frame(), foregroundLockView_.get());
    text.origin.x += foregroundLockView_->frame().origin.x;
    const FNRect visible{scrollView_->contentOffset(), scrollView_->bounds().size};
    const bool intersects = rectsIntersect(text, visible);
    if (intersects && !isAnimatingSlideToUnlockText_)
        startAnimating();
    else if (!intersects && isAnimatingSlideToUnlockText_)
        stopAnimating();
    _updateBlurAndPasscodeViewForPercentScrolled(passcodeView_, percent);
    _updateFakeStatusBarsForPercentScrolled(percent);
    if (auto delegate = delegate_.lock())
        delegate->lockScreenViewDidScrollWithNewScrollPercentageTracking(percent, scrollView_->isTracking());
}

void HTLockScreenView::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&,
                                                                                FNPoint velocity, FNPoint* target)
{
    const double width = scrollView_->frame().size.width;
    auto lockSettings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings();
    const double share = isTablet() ? lockSettings->lockToUnlockSlideCompletionPercentageSlabra()
                                    : lockSettings->lockToUnlockSlideCompletionPercentage();
    const bool rightToLeft = isRightToLeft();
    std::int32_t started = width > 0 ? static_cast<std::int32_t>(startingContentOffset_.x / width) : 0;
    std::int32_t landing;
    const bool backTowardsLock = rightToLeft ? velocity.x < 0 : velocity.x > 0;
    if (started == pageNumberOfLockPage() && !backTowardsLock) {
        const double current = scrollView_->contentOffset().x;
        const double dragged = rightToLeft ? current - startingContentOffset_.x : startingContentOffset_.x - current;
        if (width * share <= dragged)
            started = pageNumberForLockScreenPage(HTLockScreenPagePasscode);
        target->x = started > 0 ? width : 0;
        landing = started > 0 ? 1 : 0;
    } else {
        landing = width > 0 ? static_cast<std::int32_t>(target->x / width) : 0;
    }
    _setAllowPasscodeCharacterUndoOnTouchesCancelled(lockScreenPageForPageNumber(landing) != HTLockScreenPagePasscode);
    if (auto delegate = delegate_.lock())
        delegate->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
            _percentScrolled(), _percentScrolledForOffset(rightToLeft ? -velocity.x : velocity.x),
            _percentScrolledForOffset(target->x));
}

void HTLockScreenView::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
{
    if (!decelerate)
        _scrollingDidFinish();
}

// MARK: - Window and layout

void HTLockScreenView::willMoveToWindow(const std::shared_ptr<PWWindow>&)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenWillMoveToWindowNotification, shared_from_this());
}

void HTLockScreenView::didMoveToWindow()
{
    auto completions = std::move(scrollCompletionBlocks_);
    scrollCompletionBlocks_.clear();
    for (const auto& completion : completions)
        completion();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenDidMoveToWindowNotification, shared_from_this());
}

