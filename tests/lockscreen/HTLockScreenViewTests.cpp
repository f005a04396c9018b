#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "compositing/LYLayer.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTChevronView.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using Action = PWTouchInjector::Action;

// Remembers what the view reported, and answers as the test sets it.
struct RecordingDelegate : HTLockScreenViewDelegate {
    std::vector<std::string> log;
    bool blurUpdates = true;
    bool immediateText = false;
    std::string customText;
    void lockScreenViewWillScrollToPage(HTLockScreenView&, HTLockScreenPage page) override
    {
        log.push_back("will " + std::to_string(page));
    }
    void lockScreenViewDidScrollToPage(HTLockScreenView&, HTLockScreenPage page) override
    {
        log.push_back("page " + std::to_string(page));
    }
    void lockScreenViewDidEndScrollingOnPage(HTLockScreenView&, HTLockScreenPage page) override
    {
        log.push_back("ended " + std::to_string(page));
    }
    bool isAllowingWallpaperBlurUpdates() const override { return blurUpdates; }
    bool shouldShowSlideToUnlockTextImmediately() const override { return immediateText; }
    std::string effectiveCustomSlideToUnlockText() const override { return customText; }
};

// A lock-screen view filling the booted device's screen, in a window of its own above the
// shell's, resting on the lock page.
class HTLockScreenViewTest : public HTShellTestCase {
protected:
    explicit HTLockScreenViewTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    // What the device holds before it boots.
    virtual void prepareDevice() {}

    void SetUp() override
    {
        prepareDevice();
        boot();
        runTransitions();
        bounds_ = PWScreen::mainScreen()->bounds();
        window_->setFrame(bounds_);
        window_->setWindowLevel(100000);
        view_ = HTLockScreenView::withFrame(bounds_);
        view_->setDelegate(delegate_);
        window_->addSubview(view_);
        window_->setHidden(false);
        view_->layoutIfNeeded();
        view_->scrollToPageAnimated(HTLockScreenPageLock, false);
        delegate_->log.clear();
        runUntilIdle();
    }

    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }

    double width() const { return bounds_.size.width; }
    double offset() const { return view_->scrollView()->contentOffset().x; }

    // A finger dragged sideways across the middle by the distance (see HTDragFingerSideways).
    void drag(double distance, double flingBack = 0)
    {
        HTDragFingerSideways(injector_, {width() / 2 - distance / 2, bounds_.size.height / 2}, distance, flingBack);
    }

    std::shared_ptr<HTUIPasscodeLockViewWithKeypad> addKeypadPasscodeView()
    {
        auto passcode = HTUIPasscodeLockViewWithKeypad::withStyle(HTUIPasscodeStyleFourDigit);
        view_->setPasscodeView(passcode);
        view_->layoutIfNeeded();
        passcode->layoutBelowIfNeeded();
        return passcode;
    }

    FNRect bounds_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTLockScreenView> view_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    PWTouchInjector injector_;
};

class HTLockScreenViewTabletTest : public HTLockScreenViewTest {
protected:
    HTLockScreenViewTabletTest() : HTLockScreenViewTest("demo-tablet") {}
};

// The device has a passcode, and a finger enrolled on its sensor.
class HTLockScreenViewPasscodeTest : public HTLockScreenViewTest {
protected:
    void prepareDevice() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist",
                   HTLockStateWithPasscode("1234", {{"FingerprintUnlock", true}}));
        HTUIBiometricEventMonitor::sharedInstance()->enrollIdentity();
    }
};

} // namespace

// Pages in both directions: offsets 0 and w are the passcode and lock pages left to right (and
// the reverse right to left), a value other than 99 and 100 is no page.
TEST_F(HTLockScreenViewTest, PagesFollowTheLayoutDirection)
{
    struct Case {
        bool rightToLeft;
        double percentAtZero;
        double percentAtWidth;
        std::int32_t passcodeNumber;
        std::int32_t lockNumber;
    };
    for (const Case& c : {Case{false, 1, 0, 0, 1}, Case{true, 0, 1, 1, 0}}) {
        SCOPED_TRACE(c.rightToLeft ? "right to left" : "left to right");
        FNUserDefaults::globalDomain()->setBoolForKey(c.rightToLeft, "ForceRightToLeftLayoutDirection");
        EXPECT_DOUBLE_EQ(view_->_percentScrolledForOffset(0), c.percentAtZero);
        EXPECT_DOUBLE_EQ(view_->_percentScrolledForOffset(width()), c.percentAtWidth);
        EXPECT_EQ(HTLockScreenView::pageNumberForLockScreenPage(HTLockScreenPagePasscode), c.passcodeNumber);
        EXPECT_EQ(HTLockScreenView::pageNumberForLockScreenPage(HTLockScreenPageLock), c.lockNumber);
        EXPECT_EQ(HTLockScreenView::pageNumberForLockScreenPage(98), INT32_MAX);
        EXPECT_EQ(HTLockScreenView::lockScreenPageForPageNumber(c.lockNumber), HTLockScreenPageLock);
        EXPECT_EQ(HTLockScreenView::lockScreenPageForPageNumber(c.passcodeNumber), HTLockScreenPagePasscode);
        EXPECT_DOUBLE_EQ(view_->horizontalOffsetForLockScreenPage(HTLockScreenPageLock), c.lockNumber * width());
    }
}

// Scrolling to the current page or to no page completes at once and reports nothing; completions
// waiting when a scroll finishes run in the order they were added.
TEST_F(HTLockScreenViewTest, ProgrammaticScrollsCompleteInOrder)
{
    std::vector<int> done;
    view_->scrollToPageAnimatedCompletion(HTLockScreenPageLock, true, [&done] { done.push_back(0); });
    view_->scrollToPageAnimatedCompletion(5, true, [&done] { done.push_back(1); });
    EXPECT_EQ(done, (std::vector<int>{0, 1}));
    EXPECT_TRUE(delegate_->log.empty());

    view_->scrollToPageAnimatedCompletion(HTLockScreenPagePasscode, true, [&done] { done.push_back(2); });
    view_->scrollToPageAnimatedCompletion(HTLockScreenPagePasscode, true, [&done] { done.push_back(3); });
    EXPECT_EQ(done.size(), 2u);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(delegate_->log.front(), "will 99");
    EXPECT_EQ(view_->currentPage(), HTLockScreenPagePasscode);

    view_->removeFromSuperview();
    view_->scrollToPageAnimatedCompletion(HTLockScreenPageLock, true, [&done] { done.push_back(4); });
    EXPECT_EQ(done.back(), 4);
    EXPECT_EQ(view_->currentPage(), HTLockScreenPageLock);
}

// On a phone a drag released still after a third of the width lands on the passcode page, a point
// less falls back; a fling back towards the lock page keeps the paging's own target.
TEST_F(HTLockScreenViewTest, DragsLandByTheCompletionShare)
{
    struct Case {
        double distance;
        double flingBack;
        HTLockScreenPage page;
    };
    const double share = std::ceil(0.333 * width());
    for (const Case& c : {Case{share, 0, HTLockScreenPagePasscode}, Case{share - 1, 0, HTLockScreenPageLock},
                          Case{width() * 0.8, 120, HTLockScreenPageLock}}) {
        SCOPED_TRACE(c.distance);
        view_->scrollToPageAnimated(HTLockScreenPageLock, false);
        drag(c.distance, c.flingBack);
        EXPECT_EQ(view_->currentPage(), c.page);
        EXPECT_DOUBLE_EQ(offset(), view_->horizontalOffsetForLockScreenPage(c.page));
        EXPECT_FALSE(view_->isScrolling());
    }
}

// On a tablet a fifth of the width is enough.
TEST_F(HTLockScreenViewTabletTest, DragsLandByTheTabletShare)
{
    const double share = std::ceil(0.2 * width());
    drag(share - 1);
    EXPECT_EQ(view_->currentPage(), HTLockScreenPageLock);
    drag(share);
    EXPECT_EQ(view_->currentPage(), HTLockScreenPagePasscode);
}

// While the page scrolls from the lock page, touches on the keypad reach the scroll view's pan
// until three quarters of the way; the passcode keypad's hysteresis follows the tunables.
TEST_F(HTLockScreenViewTest, KeypadTouchesReachTheScrollViewUntilThreeQuarters)
{
    auto passcode = addKeypadPasscodeView();
    auto pan = view_->scrollView()->panGestureRecognizer();
    const FNPoint start{40, bounds_.size.height / 2};
    const int finger = injector_.touchDownAtPoint(start);
    advance(1.0 / 60);
    injector_.moveTouchToPoint(finger, {start.x + width() * 0.5, start.y});
    ASSERT_TRUE(view_->isScrolling());
    // The keys nearest the lock page are on screen now, half-way across.
    ASSERT_EQ(passcode->numberPad()->keyViews().size(), 12u);
    auto key = passcode->numberPad()->keyViews()[2];
    const FNPoint keyPoint = key->convertPointToView({10, 10}, nullptr);
    const int second = injector_.touchDownAtPoint(keyPoint);
    ASSERT_TRUE(injector_.touchForFinger(second));
    ASSERT_EQ(injector_.touchForFinger(second)->view(), key);
    EXPECT_TRUE(view_->scrollView()->gestureRecognizerShouldReceiveTouch(pan, injector_.touchForFinger(second)));
    injector_.liftTouch(second);
    injector_.moveTouchToPoint(finger, {start.x + width() * 0.8, start.y});
    EXPECT_GT(view_->_percentScrolled(), 0.75);
    const int third = injector_.touchDownAtPoint(key->convertPointToView({10, 10}, nullptr));
    ASSERT_TRUE(injector_.touchForFinger(third));
    EXPECT_FALSE(view_->scrollView()->gestureRecognizerShouldReceiveTouch(pan, injector_.touchForFinger(third)));
    injector_.liftTouches({finger, third});
    advance(1);

    view_->_setEnableTemporaryPasscodeButtonHysteresis(true);
    EXPECT_NEAR(pan->hysteresis(), 75 + 28 + 7.5, 1e-4);
    view_->_setEnableTemporaryPasscodeButtonHysteresis(false);
    EXPECT_DOUBLE_EQ(pan->hysteresis(), 10);
}

// Two requesters hide the notification list, the last release shows it and a third that never
// asked changes nothing; the status text comes back at 0.6.
TEST_F(HTLockScreenViewTest, RequestersHoldUntilTheLastRelease)
{
    auto list = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setNotificationView(list);
    view_->setNotificationsHiddenForRequester(true, "A");
    view_->setNotificationsHiddenForRequester(true, "B");
    view_->setNotificationsHiddenForRequester(false, "A");
    EXPECT_DOUBLE_EQ(list->alpha(), 0);
    view_->setNotificationsHiddenForRequester(false, "C");
    EXPECT_DOUBLE_EQ(list->alpha(), 0);
    view_->setNotificationsHiddenForRequester(false, "B");
    EXPECT_DOUBLE_EQ(list->alpha(), 1);
    list->setAlpha(0.5);
    view_->setNotificationsHiddenForRequester(false, "A");
    EXPECT_DOUBLE_EQ(list->alpha(), 0.5);

    auto status = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setStatusTextHiddenForRequester(true, "Fade");
    view_->setStatusTextView(status);
    EXPECT_DOUBLE_EQ(status->alpha(), 0);
    view_->setStatusTextHiddenForRequester(false, "Fade");
    EXPECT_DOUBLE_EQ(status->alpha(), 0.6);

    view_->setRelinquishDateViewGeometryForRequester(true, "");
    EXPECT_FALSE(view_->isRelinquishingDateViewGeometry());
    view_->setRelinquishDateViewGeometryForRequester(true, "List");
    EXPECT_TRUE(view_->isRelinquishingDateViewGeometry());
    view_->setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(true, "W");
    view_->setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(true, "W");
    view_->setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(false, "W");
    EXPECT_TRUE(view_->slideToUnlockView()->hasCustomBackgroundColor());
    view_->setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(false, "W");
    EXPECT_FALSE(view_->slideToUnlockView()->hasCustomBackgroundColor());
}

// Shown media controls join the lock page and hide the top grabber and the charging battery,
// posting that they showed; hidden, they leave and both come back.
TEST_F(HTLockScreenViewTest, MediaControlsTakeTheGrabbersPlace)
{
    std::vector<std::string> posted;
    auto center = FNNotificationCenter::defaultCenter();
    auto shown = center->addObserverForName(HTLockScreenViewControllerMediaControlsDidShowNotification, view_, nullptr,
                                            [&posted](const auto&) { posted.push_back("show"); });
    auto hidden = center->addObserverForName(HTLockScreenViewControllerMediaControlsDidHideNotification, view_, nullptr,
                                             [&posted](const auto&) { posted.push_back("hide"); });
    auto battery = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setBatteryChargingView(battery);
    view_->setMediaControlsHiddenForRequester(true, "NowPlaying");
    auto controls = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setMediaControlsView(controls);
    EXPECT_EQ(controls->window(), nullptr);
    view_->setMediaControlsHiddenForRequester(false, "NowPlaying");
    EXPECT_EQ(controls->window(), window_);
    EXPECT_TRUE(view_->isTopGrabberHidden());
    EXPECT_TRUE(battery->isHidden());
    view_->setMediaControlsHiddenForRequester(true, "NowPlaying");
    EXPECT_FALSE(view_->isTopGrabberHidden());
    EXPECT_FALSE(battery->isHidden());
    EXPECT_EQ(controls->window(), nullptr);
    EXPECT_EQ(posted, (std::vector<std::string>{"hide", "show", "hide"}));
}

// The timer and the charging battery go just below the modal alert; plug-in views go by their
// presentation style.
TEST_F(HTLockScreenViewTest, SlotsPlaceTheirViews)
{
    auto modal = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setModalAlertView(modal);
    auto timer = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    auto battery = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setTimerView(timer);
    view_->setBatteryChargingView(battery);
    const auto& hud = view_->lockHUDView()->subviews();
    const auto at = [&hud](const std::shared_ptr<PWView>& v) { return std::find(hud.begin(), hud.end(), v) - hud.begin(); };
    EXPECT_EQ(at(timer) + 1, at(battery));
    EXPECT_EQ(at(battery) + 1, at(modal));
    EXPECT_EQ(modal->frame(), view_->lockContentOverlaysView()->bounds());

    struct Case {
        std::uint32_t style;
        int behaviour;
        std::function<bool(const std::shared_ptr<PWView>&)> placed;
    };
    auto list = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setNotificationView(list);
    const auto below = [](const std::shared_ptr<PWView>& parent, const std::shared_ptr<PWView>& plugin,
                          const std::shared_ptr<PWView>& sibling) {
        const auto& subviews = parent->subviews();
        auto p = std::find(subviews.begin(), subviews.end(), plugin);
        return p != subviews.end() && p + 1 != subviews.end() && *(p + 1) == sibling;
    };
    const Case cases[] = {
        {0, 0, [this](const auto& p) { return view_->subviews().back() == p; }},
        {1, 1, [&](const auto& p) { return below(view_->lockContentView(), p, list); }},
        {1, 0, [&](const auto& p) { return below(view_->lockPageView(), p, view_->lockHUDView()); }},
        {2, 0, [this](const auto& p) { return p->superview() == view_->foregroundView() && !p->isUserInteractionEnabled(); }},
        {3, 0, [&](const auto& p) { return below(view_, p, view_->wallpaperBlurView()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto plugin = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
        view_->setPluginViewPresentationStyleNotificationBehavior(plugin, c.style, c.behaviour);
        EXPECT_TRUE(c.placed(plugin));
        EXPECT_EQ(view_->_isPluginBelowForegroundScrollView(), c.style == 3);
        plugin->removeFromSuperview();
    }
}

// The emergency dialler slides in from the left as the passcode view leaves to the right, and
// back; hiding it turns scrolling on again.
TEST_F(HTLockScreenViewTest, EmergencyDiallerSlidesAcrossThePasscodeView)
{
    auto passcode = addKeypadPasscodeView();
    view_->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    auto dialler = std::make_shared<PWViewController>();
    int completions = 0;
    view_->setEmergencyCallViewControllerWithDurationCompletion(dialler, 0.4, [&completions] { ++completions; });
    auto diallerView = dialler->view();
    EXPECT_NEAR(diallerView->presentationTransform().tx, -width(), 1e-6);
    EXPECT_DOUBLE_EQ(passcode->transform().tx, width());
    EXPECT_DOUBLE_EQ(passcode->alpha(), 0);
    view_->setEmergencyCallViewControllerWithDurationCompletion(dialler, 0.4, [&completions] { completions += 10; });
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(diallerView->transform().isIdentity());
    EXPECT_TRUE(view_->isCurrentPageTransparent());

    view_->setEmergencyCallViewControllerWithDurationCompletion(nullptr, 0.4, [&completions] { ++completions; });
    EXPECT_DOUBLE_EQ(diallerView->transform().tx, -width());
    EXPECT_TRUE(passcode->transform().isIdentity());
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(diallerView->superview(), nullptr);
    EXPECT_DOUBLE_EQ(passcode->alpha(), 1);
    EXPECT_TRUE(view_->scrollView()->isScrollEnabled());
}

// Scrolling in the default style takes the passcode tint from 0 to the default alpha, the real
// blur from 0 to 1 and the wallpaper's transition with the percentage, vetoing rasterization
// mid-blend; a content overlay freezes them.
TEST_F(HTLockScreenViewTest, ScrollBlendsTintAndBlur)
{
    auto passcode = addKeypadPasscodeView();
    const double tint = HTLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(0)
                            ->propertiesWithGraphicsQuality(kHTUIGraphicsQualityFull)
                            ->tintAlpha();
    const auto fraction = [] {
        return HTWallpaperController::sharedInstance()->wallpaperStyleInfoForVariant(0)->priorityInfoForPriority(0).styleTransitionState.transitionFraction;
    };
    const auto vetoed = [] { return FNHoldRegistry::isHeld("lock screen wallpaper rasterization disallowed", "LockScreenScroll"); };
    struct Case {
        double percent;
        double tintAlpha;
        bool vetoed;
    };
    for (const Case& c : {Case{0, 0, false}, Case{0.2, std::min(0.2, tint), true}, Case{0.5, std::min(0.5, tint), true},
                          Case{1, tint, false}}) {
        SCOPED_TRACE(c.percent);
        view_->_scrollBy(-c.percent * width());
        EXPECT_NEAR(passcode->backgroundAlpha(), c.tintAlpha, 1e-6);
        EXPECT_NEAR(view_->wallpaperBlurView()->alpha(), c.percent, 1e-6);
        EXPECT_NEAR(fraction(), c.percent, 1e-6);
        EXPECT_EQ(vetoed(), c.vetoed);
    }
    view_->_scrollBy(0);
    view_->_addLockContentOverlay(std::make_shared<PWView>());
    view_->_scrollBy(-0.5 * width());
    EXPECT_NEAR(passcode->backgroundAlpha(), 0, 1e-6);
    EXPECT_NEAR(fraction(), 0, 1e-6);
}

// At the lowest graphics quality the underlay has no blur radius, and no fake blur is asked for.
TEST_F(HTLockScreenViewTest, NoBlurRadiusAsksForNoFakeBlur)
{
    HTUIServicesDefaults()->setObjectForKey(FNValue(10), kHTUIGraphicsQualityKey);
    auto lowView = HTLockScreenView::withFrame(bounds_);
    lowView->setDelegate(delegate_);
    window_->addSubview(lowView);
    lowView->layoutIfNeeded();
    lowView->scrollToPageAnimated(HTLockScreenPageLock, false);
    EXPECT_DOUBLE_EQ(lowView->currentBlurRadius(), 0);
    lowView->_scrollBy(-0.5 * width());
    EXPECT_FALSE(FNHoldRegistry::isHeld("lock screen wallpaper rasterization disallowed", "LockScreenScroll"));
    HTUIServicesDefaults()->removeObjectForKey(kHTUIGraphicsQualityKey);
}

// With a fingerprint that can unlock, the glint starts 3.25 s late; at once when the controller
// wants it so.
TEST_F(HTLockScreenViewPasscodeTest, GlintWaitsForTheFingerprint)
{
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        delegate_->immediateText = immediate;
        view_->stopAnimating();
        view_->startAnimating();
        runUntilIdle();
        EXPECT_EQ(view_->slideToUnlockView()->alpha() == 1, immediate);
        advance(3.2);
        EXPECT_EQ(view_->slideToUnlockView()->presentationAlpha() > 0, immediate);
        advance(0.05 + _PWGlintyStringView::kFadeDuration);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(view_->slideToUnlockView()->alpha(), 1);
    }
}

// A shake springs back 75 points over 0.86 s, fades out 1.5 s later and glints again 2.0 s after
// the fade; the controller's text comes back.
TEST_F(HTLockScreenViewTest, ShakeSpringsBackFadesAndGlintsAgain)
{
    delegate_->customText = "Custom";
    view_->startAnimating();
    runUntilIdle();
    const auto& spring = view_->slideToUnlockSpringView();
    const double rest = spring->layer()->position().x;
    view_->shakeSlideToUnlockTextWithCustomText("Try Again");
    EXPECT_EQ(view_->slideToUnlockView()->text(), "Try Again");
    EXPECT_NEAR(spring->layer()->presentationPosition().x, rest + 75, 1e-6);
    EXPECT_TRUE(view_->isShakingSlideToUnlockText());
    advance(0.87);
    runUntilIdle();
    EXPECT_NEAR(spring->layer()->presentationPosition().x, rest, 1e-6);
    advance(1.4);
    EXPECT_DOUBLE_EQ(view_->slideToUnlockView()->alpha(), 1);
    advance(0.2);
    EXPECT_DOUBLE_EQ(view_->slideToUnlockView()->alpha(), 0);
    advance(_PWGlintyStringView::kFadeDuration);
    runUntilIdle();
    EXPECT_FALSE(view_->isShakingSlideToUnlockText());
    EXPECT_EQ(view_->slideToUnlockView()->text(), "Custom");
    advance(1.8);
    EXPECT_DOUBLE_EQ(view_->slideToUnlockView()->alpha(), 0);
    advance(0.3 + _PWGlintyStringView::kFadeDuration);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(view_->slideToUnlockView()->alpha(), 1);
    EXPECT_EQ(view_->slideToUnlockView()->chevronStyle(), 1);
}

// A swipe that strays upwards from the lock page snaps the page back in 0.25 s; the pan waits for
// the failure recognizer meanwhile.
TEST_F(HTLockScreenViewTest, FailedSwipeSnapsBack)
{
    const FNPoint start{100, 400};
    const int finger = injector_.touchDownAtPoint(start);
    advance(1.0 / 60);
    injector_.moveTouchToPoint(finger, {start.x + 12, start.y});
    advance(1.0 / 60);
    injector_.moveTouchToPoint(finger, {start.x + 14, start.y - 80});
    auto recognizer = view_->slideToUnlockFailureRecognizer();
    ASSERT_EQ(recognizer->state(), PWGestureRecognizerState::Began);
    auto pan = view_->scrollView()->panGestureRecognizer();
    EXPECT_TRUE(pan->_requiresFailureOf(recognizer));
    advance(0.26);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(offset(), view_->horizontalOffsetForLockScreenPage(HTLockScreenPageLock));
    EXPECT_FALSE(pan->_requiresFailureOf(recognizer));
    injector_.liftTouch(finger);
    EXPECT_FALSE(pan->_requiresFailureOf(recognizer));
    EXPECT_EQ(view_->currentPage(), HTLockScreenPageLock);
}

// At half-way each grabber sits 12 points off its rest, and the text's blur is gone.
TEST_F(HTLockScreenViewTest, GrabbersSlideApartWithTheScroll)
{
    const double top = view_->topGrabberView()->frame().origin.y;
    const double bottom = view_->bottomGrabberView()->frame().origin.y;
    EXPECT_DOUBLE_EQ(top, 6);
    view_->_scrollBy(-0.5 * width());
    EXPECT_DOUBLE_EQ(view_->topGrabberView()->frame().origin.y, top - 12);
    EXPECT_DOUBLE_EQ(view_->bottomGrabberView()->frame().origin.y, bottom + 12);
    EXPECT_DOUBLE_EQ(view_->slideToUnlockView()->blurAlpha(), 0);
    view_->_scrollBy(0.2 * width());
    EXPECT_DOUBLE_EQ(view_->topGrabberView()->frame().origin.y, top);

    view_->setCameraGrabberHiddenForRequester(true, "Plugin");
    auto camera = std::make_shared<HTSlideUpAppGrabberView>(false, false);
    view_->setCameraGrabberView(camera);
    EXPECT_TRUE(view_->isCameraGrabberHidden());
}
