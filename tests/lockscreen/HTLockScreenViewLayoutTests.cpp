#include "support/HTShellTestCase.h"

#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A lock-screen view of a chosen size in a window of its own on the booted device, with a
// passcode view, resting on the lock page.
class HTLockScreenViewLayoutTest : public HTShellTestCase {
protected:
    explicit HTLockScreenViewLayoutTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void SetUp() override
    {
        boot();
        runTransitions();
    }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }

    std::shared_ptr<HTLockScreenView> makeView(FNSize size, bool rightToLeft)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(rightToLeft, "ForceRightToLeftLayoutDirection");
        auto view = HTLockScreenView::withFrame(FNRect::make(0, 0, size.width, size.height));
        view->setPasscodeView(HTUIPasscodeLockViewWithKeypad::withStyle(HTUIPasscodeStyleFourDigit));
        window_->setFrame(PWScreen::mainScreen()->bounds());
        window_->addSubview(view);
        window_->setHidden(false);
        view->layoutIfNeeded();
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
        return view;
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
};

class HTLockScreenViewTabletLayoutTest : public HTLockScreenViewLayoutTest {
protected:
    HTLockScreenViewTabletLayoutTest() : HTLockScreenViewLayoutTest("demo-tablet") {}
    void SetUp() override
    {
        HTOrientationLockManager::resetForTesting();
        KLSServerSimulation::sharedInstance()->resetForTesting();
        HTLockScreenViewLayoutTest::SetUp();
    }
    void TearDown() override
    {
        HTOrientationLockManager::resetForTesting();
        HTLockScreenViewLayoutTest::TearDown();
    }
    void turnDevice(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runUntilIdle();
    }
};

} // namespace

// The pages and tint layers of a 320 × 568 view in both directions: the content is two pages
// wide, the passcode overlay covers the passcode page and the overscroll beyond it.
TEST_F(HTLockScreenViewLayoutTest, PagesAndTintsFollowTheLayoutDirection)
{
    struct Case {
        bool rightToLeft;
        double lockX;
        double passcodeX;
        FNRect passcodeOverlay;
        FNRect overscroll;
        FNRect lockUnderlay;
    };
    const Case cases[] = {
        {false, 320, 0, FNRect::make(-320, 0, 640, 568), FNRect::make(-320, 0, 320, 568), FNRect::make(0, 0, 640, 568)},
        {true, 0, 320, FNRect::make(320, 0, 640, 568), FNRect::make(640, 0, 320, 568), FNRect::make(-320, 0, 640, 568)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightToLeft ? "right to left" : "left to right");
        auto view = makeView({320, 568}, c.rightToLeft);
        EXPECT_EQ(view->scrollView()->contentSize(), (FNSize{640, 568}));
        EXPECT_EQ(view->lockPageView()->frame(), FNRect::make(c.lockX, 0, 320, 568));
        EXPECT_EQ(view->passcodeView()->frame(), FNRect::make(c.passcodeX, 0, 320, 568));
        EXPECT_EQ(view->passcodeOverlayView()->frame(), c.passcodeOverlay);
        EXPECT_EQ(view->passcodeOverscrollBackgroundView()->frame(), c.overscroll);
        EXPECT_EQ(view->lockUnderlayView()->frame(), c.lockUnderlay);
        EXPECT_EQ(view->lockHUDView()->frame(), FNRect::make(0, 0, 320, 568));
        view->removeFromSuperview();
    }
}

// While a zoom down is requested the bands reach far beyond the pages: 1920 × 1136 at x -1280,
// above and below; the overscroll background and the lock underlay widen with them.
TEST_F(HTLockScreenViewLayoutTest, ZoomDownBandsCoverEverythingAround)
{
    auto view = makeView({320, 568}, false);
    view->setDimmingOverlaysHiddenForZoomDownForRequestor(true, "zoom");
    view->layoutIfNeeded();
    ASSERT_NE(view->zoomDownOverlayTopBackgroundView(), nullptr);
    EXPECT_EQ(view->zoomDownOverlayTopBackgroundView()->frame(), FNRect::make(-1280, -1136, 1920, 1136));
    EXPECT_EQ(view->zoomDownOverlayBottomBackgroundView()->frame(), FNRect::make(-1280, 568, 1920, 1136));
    EXPECT_EQ(view->passcodeOverscrollBackgroundView()->frame(), FNRect::make(-1280, 0, 640, 568));
    EXPECT_EQ(view->lockUnderlayView()->frame(), FNRect::make(0, 0, 960, 568));
    view->setDimmingOverlaysHiddenForZoomDownForRequestor(false, "zoom");
    view->layoutIfNeeded();
    EXPECT_EQ(view->lockUnderlayView()->frame(), FNRect::make(0, 0, 640, 568));
}

// The time's baseline sits on the metric's baseline whatever the date view's height; the
// slide-to-unlock text sits lower by the overlay margin while an underlay is requested.
TEST_F(HTLockScreenViewLayoutTest, DateAndSlideToUnlockSitOnTheirBaselines)
{
    auto view = makeView({320, 568}, false);
    auto date = HTFLockScreenDateView::withFrame(FNRect::make(0, 0, 0, 0));
    view->setDateView(date);
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(date->frame().origin.y + date->timeBaselineOffsetFromOrigin(), HTFLockScreenMetrics::dateViewBaselineY());
    EXPECT_EQ(date->frame().size, (FNSize{320, HTFLockScreenDateView::defaultHeight()}));

    const double without = view->slideToUnlockSpringView()->frame().origin.y;
    view->_addLockContentUnderlayWithRequester("test");
    view->_layoutSlideToUnlockView();
    EXPECT_DOUBLE_EQ(view->slideToUnlockSpringView()->frame().origin.y - without,
                     HTFLockScreenMetrics::slideToUnlockOverlayMargin());
    const FNEdgeInsets insets = HTFLockScreenMetrics::slideToUnlockInsets();
    EXPECT_DOUBLE_EQ(view->slideToUnlockSpringView()->frame().size.width, 320 - insets.left - insets.right);
    EXPECT_EQ(view->slideToUnlockView()->frame().size, view->slideToUnlockSpringView()->frame().size);
    // Order from the top: date, slide to unlock.
    EXPECT_LT(date->frame().origin.y + date->frame().size.height, without);
}

// The corner grabbers sit at the grabber inset from the bottom corners, mirrored right to left;
// the device information text keeps clear of the wider intrusion on both sides.
TEST_F(HTLockScreenViewLayoutTest, CornersAndDeviceInformationMirror)
{
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft);
        auto view = makeView({320, 568}, rightToLeft);
        auto camera = std::make_shared<HTSlideUpAppGrabberView>(false, false);
        camera->setFrame(FNRect::make(0, 0, 40, 40));
        view->setCameraGrabberView(camera);
        auto logout = std::make_shared<PWView>(FNRect::make(0, 0, 70, 30));
        view->setLogoutButtonView(logout);
        auto info = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
        view->setDeviceInformationTextView(info);
        view->layoutIfNeeded();
        const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
        EXPECT_EQ(camera->frame().origin.x, rightToLeft ? inset : 320 - 40 - inset);
        EXPECT_EQ(camera->frame().origin.y, 568 - 40 - inset);
        const FNEdgeInsets logoutInsets = HTFLockScreenMetrics::logoutInsets();
        EXPECT_EQ(logout->frame().origin.x, rightToLeft ? logoutInsets.right : 320 - 70 - logoutInsets.right);
        // The log-out button is the wider intrusion.
        const double margin = 70 + logoutInsets.right;
        const FNEdgeInsets infoInsets = HTFLockScreenMetrics::deviceInformationInsets();
        EXPECT_DOUBLE_EQ(info->frame().size.width, 320 - 2 * margin - infoInsets.left - infoInsets.right);
        EXPECT_DOUBLE_EQ(info->frame().origin.x, margin + infoInsets.left);
        view->removeFromSuperview();
    }
}

// Tablet media controls: y 52 and 163 high in landscape, y 67 and 184 high after turning to
// portrait, at the next layout.
TEST_F(HTLockScreenViewTabletLayoutTest, MediaControlsFollowTheOrientation)
{
    // The interface turns with the device once nothing holds it at portrait.
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    turnDevice(3);
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 3);
    auto view = makeView({1366, 1024}, false);
    auto controls = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view->setMediaControlsView(controls);
    view->layoutIfNeeded();
    EXPECT_EQ(view->mediaControlsContainerView()->frame(), FNRect::make(0, 52, 1366, 163));
    EXPECT_EQ(controls->frame(), FNRect::make(0, 0, 1366, 163));
    turnDevice(1);
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 1);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->mediaControlsContainerView()->frame(), FNRect::make(0, 67, 1366, 184));
}

// On a phone the media controls take the top band, y 20 and 157 high, in every orientation.
TEST_F(HTLockScreenViewLayoutTest, PhoneMediaControlsTakeTheTopBand)
{
    auto view = makeView({320, 568}, false);
    view->setMediaControlsView(std::make_shared<PWView>(FNRect::make(0, 0, 10, 10)));
    view->layoutIfNeeded();
    EXPECT_EQ(view->mediaControlsContainerView()->frame(), FNRect::make(0, 20, 320, 157));
}
