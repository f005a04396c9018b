#include "homescreen/lists/HTIconListPageControl.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetResult.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilityImageSet.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"

#include <gtest/gtest.h>
#include "toolkit/PWApplication.h"

namespace {

// Writes down every direction it hears.
struct DirectionRecorder : HTIconListPageControlDelegate {
    std::vector<int> directions;
    void pageControlDidRecieveTouchInDirection(const std::shared_ptr<HTIconListPageControl>&, int direction) override
    {
        directions.push_back(direction);
    }
};

std::shared_ptr<PWImage> imageOf(const std::shared_ptr<PWView>& dot)
{
    if (auto view = std::dynamic_pointer_cast<PWImageView>(dot))
        return view->image();
    if (auto view = std::dynamic_pointer_cast<_PWLegibilityView>(dot))
        return view->image();
    return nullptr;
}

// Page controls of four pages on the demo phone, in a shown window, drawing from the shared cache.
class HTIconListPageControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setHidden(false);
        cache_->setLegibilitySettings(dark_);
    }
    void TearDown() override { PWApplication::setUserInterfaceLayoutDirection(0); }

    std::shared_ptr<HTIconListPageControl> control(double y = 500)
    {
        auto made = std::make_shared<HTIconListPageControl>(FNRect::make(0, y, 320, 37));
        made->setImageSetCache(cache_);
        made->setNumberOfPages(4);
        window_->addSubview(made);
        return made;
    }

    FNTemporaryDevice device_{TSDemoDevicePath("demo-phone")};
    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTIconPageIndicatorImageSetCache> cache_ =
        HTIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache();
    std::shared_ptr<_PWLegibilitySettings> dark_ =
        std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1));
    PWTouchInjector panel_;
};

} // namespace

// Before any legibility settings the dots are plain empty views.
TEST_F(HTIconListPageControlTest, DotsAreEmptyUntilSettingsArrive)
{
    auto dots = control();
    for (const auto& dot : dots->_indicators()) {
        EXPECT_EQ(FNTypeOf(*dot), std::type_index(typeid(PWView)));
        EXPECT_EQ(dot->layer()->contents(), nullptr);
    }
    EXPECT_FALSE(dots->hasSetLegibility());
}

// Controls given the cache's own settings object draw the very same images; a control given an
// equal but different object gets sets of its own, drawn for it alone.
TEST_F(HTIconListPageControlTest, ControlsShareImagesThroughTheCache)
{
    auto first = control(400);
    auto second = control(450);
    auto third = control(500);
    first->setLegibilitySettings(dark_);
    second->setLegibilitySettings(dark_);
    third->setLegibilitySettings(std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1)));
    for (long page : {0L, 1L}) {
        SCOPED_TRACE(page);
        auto shared = imageOf(first->_indicators()[page]);
        ASSERT_TRUE(shared && shared->bitmap());
        EXPECT_EQ(imageOf(second->_indicators()[page]), shared);
        EXPECT_NE(imageOf(third->_indicators()[page]), shared);
    }
    // The current page's dot and the others' are drawn apart; the other pages share one image.
    EXPECT_NE(imageOf(first->_indicators()[0]), imageOf(first->_indicators()[1]));
    EXPECT_EQ(imageOf(first->_indicators()[1]), imageOf(first->_indicators()[3]));
    EXPECT_EQ(cache_->indicatorImageSetResults()->enabledPageIndicatorSet()->image(), imageOf(first->_indicators()[0]));
    EXPECT_EQ(FNTypeOf(*first->_indicators()[0]), std::type_index(typeid(PWImageView)));
    EXPECT_EQ(first->_indicators()[0]->bounds().size, (FNSize{7, 7}));
}

// Only dot 0, and only with the flag, shows the search artwork, tinted with the settings'
// primary colour on the current page.
TEST_F(HTIconListPageControlTest, SearchDotIsTheFirstDotOnlyWithTheFlag)
{
    auto plain = control(400);
    auto searching = control(450);
    searching->setShouldShowSearchIndicator(true);
    plain->setLegibilitySettings(dark_);
    searching->setLegibilitySettings(dark_);
    auto search = imageOf(searching->_indicators()[0]);
    ASSERT_TRUE(search && search->bitmap());
    EXPECT_EQ(search, cache_->searchImageSetResults()->enabledPageIndicatorSet()->image());
    EXPECT_NE(search, imageOf(plain->_indicators()[0]));
    EXPECT_EQ(imageOf(searching->_indicators()[1]), imageOf(plain->_indicators()[1]));
    // The artwork's ring is white (the primary colour of dark settings) where the dot's middle is clear.
    const GXImage& pixels = *search->bitmap();
    EXPECT_EQ(pixels.pixelAt(pixels.pixelWidth() * 29 / 70, pixels.pixelHeight() * 29 / 70).alpha, 0);
    bool anyWhite = false;
    for (int x = 0; x < pixels.pixelWidth(); ++x)
        anyWhite = anyWhite || (pixels.pixelAt(x, pixels.pixelHeight() * 29 / 70).alpha > 0.9 &&
                                pixels.pixelAt(x, pixels.pixelHeight() * 29 / 70).red > 0.9);
    EXPECT_TRUE(anyWhite);
    // Turning to page 1 gives dot 0 the other-page search image.
    searching->setCurrentPage(1);
    EXPECT_EQ(imageOf(searching->_indicators()[0]), cache_->searchImageSetResults()->pageIndicatorSet()->image());
}

// Over a light wallpaper (style 1) the dots are legibility views with shared shadows.
TEST_F(HTIconListPageControlTest, LightSettingsGiveLegibilityViewsWithShadows)
{
    auto light = std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(1, 1));
    cache_->setLegibilitySettings(light);
    auto first = control(400);
    auto second = control(450);
    first->setLegibilitySettings(light);
    second->setLegibilitySettings(light);
    auto view = std::dynamic_pointer_cast<_PWLegibilityView>(first->_indicators()[2]);
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->strength(), 0.2);
    ASSERT_TRUE(view->shadowImage());
    EXPECT_EQ(view->shadowImage(), cache_->indicatorImageSetResults()->pageIndicatorSet()->shadowImage());
    EXPECT_EQ(std::dynamic_pointer_cast<_PWLegibilityView>(second->_indicators()[2])->shadowImage(), view->shadowImage());
}

// Taps report a direction by the side of the middle they land on, mirrored right to left; two
// fingers, a touch outside, or no delegate report nothing; the page never changes by itself.
TEST_F(HTIconListPageControlTest, TapsReportADirection)
{
    auto dots = control();
    auto delegate = std::make_shared<DirectionRecorder>();
    dots->setDelegate(delegate);
    struct Case {
        int layout;
        double x;
        std::vector<int> directions;
    };
    const std::vector<Case> cases = {{0, 100, {0}}, {0, 220, {1}}, {0, 160, {1}}, {0, 159.5, {0}},
                                     {1, 100, {1}}, {1, 220, {0}}, {1, 160, {1}}, {1, 160.5, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " at " << c.x);
        PWApplication::setUserInterfaceLayoutDirection(c.layout);
        delegate->directions.clear();
        panel_.tapAtPoint({c.x, 510});
        EXPECT_EQ(delegate->directions, c.directions);
        EXPECT_EQ(dots->currentPage(), 0);
    }

    delegate->directions.clear();
    const int one = panel_.touchDownAtPoint({100, 510});
    const int two = panel_.touchDownAtPoint({220, 510});
    panel_.liftTouches({one, two});
    const int strayed = panel_.touchDownAtPoint({100, 510});
    panel_.moveTouchToPoint(strayed, {100, 300});
    panel_.liftTouch(strayed);
    dots->setDelegate(nullptr);
    panel_.tapAtPoint({100, 510});
    EXPECT_TRUE(delegate->directions.empty());
}

// With legibility off the settings are ignored and the toolkit draws its own dots.
TEST_F(HTIconListPageControlTest, LegibilityOffLeavesTheToolkitsDots)
{
    auto dots = control();
    dots->setLegibilityEnabled(false);
    dots->setLegibilitySettings(dark_);
    EXPECT_FALSE(dots->hasSetLegibility());
    EXPECT_EQ(dots->_legibilitySettings(), nullptr);
    EXPECT_EQ(FNTypeOf(*dots->_indicators()[0]), std::type_index(typeid(PWView)));
    EXPECT_NE(dots->_indicators()[0]->layer()->contents(), nullptr);
    EXPECT_DOUBLE_EQ(dots->defaultHeight(), 37);
}

// The cache keeps its results for equal settings, replaces them for others, and answers fresh
// empty results, not kept, for any settings object but its own.
TEST_F(HTIconListPageControlTest, CacheKeepsResultsPerSettingsObject)
{
    auto kept = cache_->indicatorImageSetResults();
    cache_->setLegibilitySettings(std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1)));
    EXPECT_EQ(cache_->indicatorImageSetResults(), kept);
    EXPECT_EQ(cache_->legibilitySettings(), dark_);
    auto other = std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(1, 1));
    EXPECT_NE(cache_->pageIndicatorImageSetForLegibilitySettings(other), kept);
    EXPECT_NE(cache_->pageIndicatorImageSetForLegibilitySettings(other),
              cache_->pageIndicatorImageSetForLegibilitySettings(other));
    EXPECT_EQ(cache_->pageIndicatorImageSetForLegibilitySettings(dark_), kept);
    cache_->setLegibilitySettings(other);
    EXPECT_NE(cache_->indicatorImageSetResults(), kept);
    EXPECT_EQ(cache_->searchIndicatorImageSetForLegibilitySettings(other), cache_->searchImageSetResults());
    EXPECT_EQ(cache_->indicatorImageSetResults()->pageIndicatorSet()->image(), nullptr);
}
