#include "support/HTCarShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTReduceMotion.h"
#include "support/HTTestImages.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "compositing/GXImage.h"
#include "core/HTImageHelpers.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTReduceMotionDeckSwitcherViewController.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// How many of the two pictures' pixels differ to the eye below the height in points and outside
// the screen's rounded corners (squares of 16 points, which the switcher rounds off); every pixel
// when their sizes differ.
long phonePicturesDifferingPixels(const GXImage& a, const GXImage& b, double below = 0)
{
    const long all = long(a.pixelWidth()) * a.pixelHeight();
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return all;
    const int corner = int(16 * a.scale());
    long differing = 0;
    for (int y = int(below * a.scale()); y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const bool inCorner = (x < corner || x >= a.pixelWidth() - corner) && (y < corner || y >= a.pixelHeight() - corner);
            const GXColor p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            if (!inCorner && std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue) > 0.1)
                ++differing;
        }
    return differing;
}

} // namespace

// The phone with Notes in front and the car plugged in beside it, each showing its own screen.
class HTPhonePicturesBesideTheCarTest : public HTCarShellTestCase {
protected:
    void SetUp() override
    {
        bootUnlockedWithCarMaps();
        ASSERT_TRUE(HTWorkspaceActivateApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes")));
        runTransitions();
        HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
        bool carShows = false;
        for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true))
            carShows |= window->screen() == PWScreen::_carScreen();
        ASSERT_TRUE(carShows);
        // The phone asks whether to stay unlocked beside the car; the home button says it does.
        HTClickHomeButton();
        advance(0.5);
        runTransitions();
        advance(1);
        runTransitions();
        ASSERT_FALSE(HTWorkspaceActiveAlert());
        ASSERT_EQ(HTWorkspaceCurrentApplication()->bundleIdentifier(), "com.varnel.notes");
    }
    void TearDown() override
    {
        HTSetReduceMotion(false);
        HTCarShellTestCase::TearDown();
    }
    // The phone's screen alone, as its display shows it.
    static std::shared_ptr<GXImage> phoneScreen() { return PWScreenRenderImageOfScreen(PWScreen::mainScreen()); }
};

// The shell's pictures of the phone's screen hold the phone's windows only: the screen picture the
// centres and switchers fade from, and the switcher's cross-fade with reduce motion on. The car's
// windows (its clock, its divider) were once drawn over the phone's in both.
TEST_F(HTPhonePicturesBesideTheCarTest, ThePhonesPicturesHoldItsOwnWindowsOnly)
{
    const auto phone = HTWriteTestImage(phoneScreen(), "phone-screen-beside-car");
    ASSERT_TRUE(phone);
    auto snapshot = HTScreenSnapshotImage();
    ASSERT_TRUE(snapshot && snapshot->bitmap());
    EXPECT_EQ(phonePicturesDifferingPixels(*HTWriteTestImage(snapshot->bitmap(), "phone-snapshot-beside-car"), *phone), 0);

    HTSetReduceMotion(true);
    HTDoublePressHomeButton();
    runUntilIdle();
    auto deck = std::dynamic_pointer_cast<HTReduceMotionDeckSwitcherViewController>(
        HTMainSwitcherViewController::sharedInstance()->_contentViewController());
    ASSERT_TRUE(deck && deck->crossfadeView());
    // The picture the deck fades from, as it was taken.
    std::shared_ptr<GXImage> start;
    std::vector<std::shared_ptr<PWView>> views{deck->crossfadeView()->startView()};
    while (!views.empty() && !start) {
        auto view = views.back();
        views.pop_back();
        if (auto picture = std::dynamic_pointer_cast<PWImageView>(view); picture && picture->image())
            start = picture->image()->bitmap();
        for (const auto& subview : view->subviews())
            views.push_back(subview);
    }
    ASSERT_TRUE(start);
    start = HTWriteTestImage(start, "phone-crossfade-beside-car");
    // The status bar is fading as the picture is taken: the picture is compared below it.
    EXPECT_EQ(phonePicturesDifferingPixels(*start, *phone, 20), 0);
    advance(2);
    runTransitions();
}
