#include "compositing/GXImage.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/icons/HTHighlightView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <gtest/gtest.h>

namespace {

// A dock over a booted demo phone (screen scale 2), with or without live effects.
class HTDockViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
    }
    void TearDown() override
    {
        for (const char* key : {kPWAccessibilityEnhanceBackgroundContrastKey, kPWMotionEffectsSupportedKey})
            FNUserDefaults::globalDomain()->removeObjectForKey(key);
    }
    std::shared_ptr<HTDockView> dock(bool forSnapshot, FNRect frame = FNRect::make(0, 0, 320, 96))
    {
        folder_ = HTFolder::create<HTFolder>(1, 4);
        auto view = HTDockView::withDockListViewForSnapshot(
            std::make_shared<HTDockIconListView>(folder_->listAtIndex(0), 1), forSnapshot);
        view->setFrame(frame);
        view->layoutIfNeeded();
        return view;
    }
    static void setContrast(bool on)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(
            PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    }
    static int greyViews(const HTDockView& view)
    {
        int count = 0;
        for (const auto& subview : view.subviews())
            count += subview == view.accessibilityBackgroundView();
        return count;
    }
    std::shared_ptr<HTFolder> folder_;
};

// The background runs 30 points past the screen edge the dock sits on; the highlight runs along
// the top of a horizontal dock and the left of a vertical one, whichever edge it sits on.
TEST_F(HTDockViewTest, BackgroundAndHighlightPerDockEdge)
{
    struct Case {
        std::uint32_t edge;
        FNRect frame;
        FNRect background;
        FNRect highlight;
    };
    const Case cases[] = {
        {4, FNRect::make(0, 0, 320, 96), FNRect::make(0, 0, 320, 126), FNRect::make(0, -1, 320, 2.5)},
        {1, FNRect::make(0, 0, 320, 96), FNRect::make(0, -30, 320, 126), FNRect::make(0, -1, 320, 2.5)},
        {2, FNRect::make(0, 0, 96, 320), FNRect::make(-30, 0, 126, 320), FNRect::make(-1, 0, 2.5, 320)},
        {8, FNRect::make(0, 0, 96, 320), FNRect::make(0, 0, 126, 320), FNRect::make(-1, 0, 2.5, 320)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        auto view = dock(false, c.frame);
        view->setDockEdge(c.edge);
        EXPECT_TRUE(view->needsLayout() || c.edge == 4);
        view->layoutIfNeeded();
        ASSERT_NE(view->backgroundView(), nullptr);
        EXPECT_EQ(view->backgroundView()->frame(), c.background);
        EXPECT_EQ(view->highlightView()->frame(), c.highlight);
        EXPECT_EQ(view->dockListView()->frame(), view->bounds());
        EXPECT_EQ(view->subviews().front(), view->backgroundView());
    }
}

// Stretching a 100-point dock by 20 points scales the background to 1.2 times its height and
// moves the highlight up by half the stretch.
TEST_F(HTDockViewTest, StretchScalesBackgroundAndLiftsHighlight)
{
    auto view = dock(true, FNRect::make(0, 0, 320, 100));
    view->setVerticalBackgroundStretch(20);
    EXPECT_EQ(view->backgroundImageView()->transform(), FNAffineTransform::scale(1, 1.2));
    EXPECT_EQ(view->highlightView()->transform(), FNAffineTransform::translation(0, -10));
}

// A snapshot dock (or one without motion effects) shows a still cut of the wallpaper as wide as the
// screen and as tall as the dock plus the overhang, replaced when the wallpaper changes; a live
// dock has the effect view in style 12 instead.
TEST_F(HTDockViewTest, StillImageUnlessLiveEffectsAreSupported)
{
    auto live = dock(false);
    ASSERT_NE(live->backgroundView(), nullptr);
    EXPECT_EQ(live->backgroundImageView(), nullptr);
    EXPECT_EQ(live->backgroundView()->startStyle(), 12);

    FNUserDefaults::globalDomain()->setBoolForKey(false, kPWMotionEffectsSupportedKey);
    auto still = dock(false);
    EXPECT_EQ(still->backgroundView(), nullptr);
    ASSERT_NE(still->backgroundImageView(), nullptr);
    auto image = still->backgroundImageView()->image();
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->size().height, HTDockView::defaultHeight() + 30);
    still->backgroundImageView()->setImage(nullptr);
    still->wallpaperDidChangeForVariant(1);
    EXPECT_NE(still->backgroundImageView()->image(), nullptr);
}

// Increased contrast puts one grey view in the background's place however often it is told, and
// turning it off puts the background back; off without a grey view changes nothing.
TEST_F(HTDockViewTest, IncreasedContrastSwapsInOneGreyView)
{
    auto view = dock(false);
    auto before = view->subviews();
    setContrast(false);
    EXPECT_EQ(view->subviews(), before);

    setContrast(true);
    setContrast(true);
    ASSERT_NE(view->accessibilityBackgroundView(), nullptr);
    EXPECT_EQ(greyViews(*view), 1);
    EXPECT_EQ(view->backgroundView()->superview(), nullptr);
    view->setBackgroundAlpha(0.5);
    EXPECT_DOUBLE_EQ(view->backgroundView()->alpha(), 0.5);

    setContrast(false);
    EXPECT_EQ(view->accessibilityBackgroundView(), nullptr);
    EXPECT_EQ(view->subviews(), before);
}

// The highlight's alpha is clamped; its image is one screen-scale column with a white band
// between a transparent point above and below.
TEST_F(HTDockViewTest, HighlightClampsAlphaAndDrawsTheBand)
{
    for (auto [given, stored] : {std::pair{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.05f, 0.05f}})
        EXPECT_FLOAT_EQ(HTHighlightView(FNRect{}, given, 1).highlightAlpha(), stored);

    auto image = HTHighlightView::_highlightImageWithHeightAlpha(1, 1);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->bitmap(), nullptr);
    const GXImage& bitmap = *image->bitmap();
    ASSERT_EQ(bitmap.pixelWidth(), 2);
    ASSERT_EQ(bitmap.pixelHeight(), 6);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(bitmap.pixelAt(0, row).alpha > 0.5, row >= 2 && row < 4);
    }
}

} // namespace
