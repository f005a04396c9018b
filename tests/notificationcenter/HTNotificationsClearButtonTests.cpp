#include "compositing/LYLayer.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"

#include <gtest/gtest.h>

namespace {

class HTNotificationsClearButtonTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<HTNotificationsClearButton> button(int quality = 100)
    {
        auto made = HTNotificationsClearButton::withTitleGraphicsQuality("Clear", quality);
        made->setFrame(FNRect{{0, 0}, made->sizeThatFits({0, 0})});
        made->layoutIfNeeded();
        return made;
    }
    static double scaleOf(const std::shared_ptr<PWView>& view) { return view->layer()->presentationTransform().affine().a; }
};

} // namespace

// Collapsed, only the 22-point circle at the trailing end takes touches; expanded, the whole pill.
TEST_F(HTNotificationsClearButtonTest, CollapsedTakesTouchesInItsCircleOnly)
{
    auto clear = button();
    const FNSize size = clear->bounds().size;
    EXPECT_GT(size.width, 22 + 24);
    EXPECT_EQ(size.height, 22);
    struct Case {
        const char* name;
        FNPoint point;
        bool collapsed, expanded;
    };
    const Case cases[] = {
        {"far leading side", {2, 11}, false, true},
        {"middle of the pill", {size.width / 2, 11}, false, true},
        {"centre of the circle", {size.width - 11, 11}, true, true},
        {"outside the button", {size.width + 5, 11}, false, false},
    };
    for (int state : {0, 1}) {
        clear->setStateAnimated(state, false);
        clear->layoutIfNeeded();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (state ? " expanded" : " collapsed"));
            EXPECT_EQ(clear->hitTestWithEvent(c.point, nullptr) == clear, state ? c.expanded : c.collapsed);
        }
    }
    EXPECT_EQ(clear->_circleFrameForState(0), FNRect::make(size.width - 22, 0, 22, 22));
    EXPECT_EQ(clear->_circleFrameForState(1), FNRect::make(0, 0, size.width, 22));
}

// Unrolling brings the glyphs nearest the cross in first and the first glyph last; rolling up
// sends the first glyph first. Layout waits until every glyph has settled.
TEST_F(HTNotificationsClearButtonTest, GlyphsFollowTheirDelays)
{
    auto clear = button();
    const auto& glyphs = clear->glyphImageViews();
    ASSERT_EQ(glyphs.size(), 5u);
    clear->setStateAnimated(1, true);
    EXPECT_TRUE(clear->isAnimatingTransition());
    advance(0.03);
    // The last glyph has no delay and has grown; the first waits 0.185 s.
    EXPECT_NEAR(scaleOf(glyphs.front()), 0.5, 1e-6);
    EXPECT_GT(scaleOf(glyphs.back()), 0.5);
    advance(0.12);
    EXPECT_GT(scaleOf(glyphs[1]), 0.5);
    EXPECT_NEAR(scaleOf(glyphs.front()), 0.5, 1e-6);
    for (int step = 0; step < 40 && clear->isAnimatingTransition(); ++step) {
        advance(0.1);
        runUntilIdle();
    }
    EXPECT_FALSE(clear->isAnimatingTransition());
    for (const auto& glyph : glyphs) {
        EXPECT_EQ(glyph->superview(), clear);
        EXPECT_EQ(glyph->transform(), FNAffineTransform::identity());
        EXPECT_DOUBLE_EQ(glyph->alpha(), 1);
    }

    clear->setStateAnimated(0, true);
    advance(0.03);
    // The first glyph shrinks at once, the fifth only after 0.155 s.
    EXPECT_LT(scaleOf(glyphs.front()), 1);
    EXPECT_NEAR(scaleOf(glyphs.back()), 1, 1e-6);
    for (int step = 0; step < 40 && clear->isAnimatingTransition(); ++step) {
        advance(0.1);
        runUntilIdle();
    }
    EXPECT_EQ(clear->clearButtonState(), 0);
    for (const auto& glyph : glyphs)
        EXPECT_EQ(glyph->superview(), nullptr);
}

// Every image is drawn once per quality and kept in the session cache under its quality's key.
TEST_F(HTNotificationsClearButtonTest, ImagesAreCachedPerQuality)
{
    button(100);
    button(10);
    auto cache = HTFMappedImageCache::sessionCache();
    for (const char* quality : {"High", "Low"}) {
        SCOPED_TRACE(quality);
        for (const char* prefix : {"HTNotificationsClearButtonCircle-", "HTNotificationsClearButtonX-", "HTNotificationsClearButtonCompositeCircleX-"})
            EXPECT_TRUE(cache->imageDataForKey(std::string(prefix) + quality).has_value()) << prefix;
        EXPECT_TRUE(cache->imageDataForKey(std::string("HTNotificationsClearButton-Clear-") + quality + "-0-0").has_value());
        EXPECT_TRUE(cache->imageDataForKey(std::string("HTNotificationsClearButton-Clear-") + quality + "-0-4").has_value());
    }
    // A later button reads its glyphs back from the cache.
    EXPECT_EQ(button(100)->glyphImageViews().size(), 5u);
}

// The two states drawn over a dark header, for a person to look at.
TEST_F(HTNotificationsClearButtonTest, StatesDraw)
{
    for (int state : {0, 1}) {
        auto clear = button(10);
        clear->setStateAnimated(state, false);
        auto header = std::make_shared<PWView>(FNRect::make(0, 0, clear->bounds().size.width + 20, 42));
        header->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.25, 1));
        clear->setFrame(FNRect{{10, 10}, clear->bounds().size});
        header->addSubview(clear);
        header->layoutBelowIfNeeded();
        ASSERT_NE(HTRenderViewToTestImage(header, state ? "ClearButtonExpanded" : "ClearButtonCollapsed", 2), nullptr);
    }
}
