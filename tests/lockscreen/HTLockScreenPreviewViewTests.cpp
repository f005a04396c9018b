#include "support/HTShellTestCase.h"

#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPreviewView.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

namespace {

// The booted device; the preview is made as the wallpaper preview makes it.
class HTLockScreenPreviewViewTest : public HTShellTestCase {
protected:
    explicit HTLockScreenPreviewViewTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        boot();
        runTransitions();
    }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }

    // The lock screen's own pages, drawn: the lock page and the passcode page of the locked device.
    void drawPages(const std::string& device)
    {
        auto manager = HTLockScreenManager::sharedInstance();
        manager->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        auto view = HTTestLockScreen(manager)->lockScreenView();
        ASSERT_TRUE(view);
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
        EXPECT_TRUE(HTRenderScreenToTestImage("lockscreen-" + device + "-lock-page", 0.5));
        view->scrollToPageAnimated(HTLockScreenPagePasscode, false);
        EXPECT_TRUE(HTRenderScreenToTestImage("lockscreen-" + device + "-passcode-page", 0.5));
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
    }

    // A lock-screen view of the size with a clock, drawn over the night sky.
    static void drawView(FNSize size, const std::string& name)
    {
        auto view = HTLockScreenView::withFrame(FNRect::make(0, 0, size.width, size.height));
        view->setDateView(HTFLockScreenDateView::withFrame(FNRect::make(0, 0, 0, 0)));
        view->layoutIfNeeded();
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
        auto image = HTRenderViewToTestImage(view, name + "-plain", 0.5);
        ASSERT_TRUE(image);
        EXPECT_TRUE(HTWriteTestImage(HTImageOverColor(image, {0.1, 0.1, 0.25, 1}), name));
    }
};

class HTLockScreenPreviewViewTabletTest : public HTLockScreenPreviewViewTest {
protected:
    HTLockScreenPreviewViewTabletTest() : HTLockScreenPreviewViewTest("demo-tablet") {}
};

} // namespace

// The preview shows the fixed sample time whatever the clock says, the camera grabber at the
// bottom right at the grabber inset (bottom left right to left), a caption narrowed to the
// slide-to-unlock insets, and a status bar drawn by the shell.
TEST_F(HTLockScreenPreviewViewTest, AStillLockScreenAtTheSampleTime)
{
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft);
        FNUserDefaults::globalDomain()->setBoolForKey(rightToLeft, "ForceRightToLeftLayoutDirection");
        auto preview = HTLockScreenPreviewView::preview();
        preview->layoutIfNeeded();
        EXPECT_EQ(preview->frame(), PWScreen::mainScreen()->bounds());
        EXPECT_DOUBLE_EQ(preview->dateView()->date().timeIntervalSinceReferenceDate, 290367000);
        EXPECT_EQ(preview->dateView()->date().iso8601String(), "2010-03-15T17:30:00Z");
        const FNRect b = preview->bounds();
        const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
        const FNRect camera = preview->cameraView()->frame();
        EXPECT_DOUBLE_EQ(camera.origin.x, rightToLeft ? inset : b.size.width - camera.size.width - inset);
        EXPECT_DOUBLE_EQ(camera.origin.y, b.size.height - camera.size.height - inset);
        const FNEdgeInsets insets = HTFLockScreenMetrics::slideToUnlockInsets();
        EXPECT_LE(preview->slideToUnlockView()->frame().size.width, b.size.width - insets.left - insets.right);
        EXPECT_EQ(preview->slideToUnlockLegibilityLabel()->frame(), preview->slideToUnlockView()->frame());
        EXPECT_EQ(preview->statusBar()->frame(), FNRect::make(0, 0, b.size.width, PWStatusBar::kHeight));
        EXPECT_DOUBLE_EQ(preview->dateView()->frame().origin.y + preview->dateView()->timeBaselineOffsetFromOrigin(),
                         HTFLockScreenMetrics::dateViewBaselineY());
        EXPECT_TRUE(HTRenderViewToTestImage(preview, rightToLeft ? "lockscreen-preview-phone-rtl" : "lockscreen-preview-phone", 1));
    }
}

// Dark legibility settings draw dark text and ask the status bar for their style.
TEST_F(HTLockScreenPreviewViewTest, DarkSettingsDrawDark)
{
    auto dark = std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1),
                                                        PWColor::colorWithWhiteAlpha(0, 1));
    auto preview = HTLockScreenPreviewView::withFrameLegibilitySettings(PWScreen::mainScreen()->bounds(), dark);
    preview->layoutIfNeeded();
    EXPECT_EQ(preview->statusBar()->styleRequest()->legibilityStyle(), 2);
    EXPECT_EQ(preview->statusBar()->styleRequest()->style(), 306);
    EXPECT_TRUE(preview->slideToUnlockView()->textColor()->isEqual(PWColor::colorWithWhiteAlpha(0, 1).get()));
    EXPECT_TRUE(HTRenderViewToTestImage(preview, "lockscreen-preview-phone-dark", 1));
}

// Pictures of both pages on the phone, and on the tablet upright and in landscape.
TEST_F(HTLockScreenPreviewViewTest, PhonePagesArePictured) { drawPages("phone"); }

TEST_F(HTLockScreenPreviewViewTabletTest, TabletPagesArePictured)
{
    drawPages("tablet");
    const FNSize size = PWScreen::mainScreen()->bounds().size;
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    drawView(size, "lockscreen-tablet-lock-page-rtl");
    FNUserDefaults::globalDomain()->setBoolForKey(false, "ForceRightToLeftLayoutDirection");
    drawView({size.height, size.width}, "lockscreen-tablet-lock-page-landscape");
}
