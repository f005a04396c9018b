#include "support/HTShellTestCase.h"

#include "compositing/LYLayer.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTSwitcherWallpaperPageContentView.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <gtest/gtest.h>

// A page's wallpaper on the booted phone.
class HTSwitcherWallpaperPageContentViewTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    std::shared_ptr<HTSwitcherWallpaperPageContentView> content =
        std::make_shared<HTSwitcherWallpaperPageContentView>(FNRect::make(0, 0, 100, 200));
};

// Style 1 takes the wallpaper away entirely; another style brings a fresh one back, behind the
// page's own views, rounded like the page.
TEST_F(HTSwitcherWallpaperPageContentViewTest, StyleOneRemovesTheWallpaper)
{
    auto label = std::make_shared<PWView>();
    content->addSubview(label);
    content->setCornerRadius(8);
    content->setWallpaperStyle(12);
    auto wrapper = content->_wallpaperWrapperView();
    ASSERT_TRUE(wrapper && content->wallpaperEffectView());
    EXPECT_EQ(content->subviews().front(), wrapper);
    EXPECT_EQ(content->wallpaperEffectView()->wallpaperStyle(), 12);
    EXPECT_DOUBLE_EQ(content->wallpaperEffectView()->layer()->cornerRadius(), 8);
    content->layoutIfNeeded();
    EXPECT_EQ(wrapper->frame(), content->bounds());

    content->setWallpaperStyle(1);
    EXPECT_EQ(content->_wallpaperWrapperView(), nullptr);
    EXPECT_EQ(content->wallpaperEffectView(), nullptr);
    EXPECT_EQ(wrapper->superview(), nullptr);
    EXPECT_EQ(content->subviews().size(), 1u);

    content->setWallpaperStyle(3);
    ASSERT_TRUE(content->_wallpaperWrapperView());
    EXPECT_NE(content->_wallpaperWrapperView(), wrapper);
    EXPECT_EQ(content->wallpaperEffectView()->wallpaperStyle(), 3);
}

// The wallpaper turns to the desired orientation, or the page's own; across the axes it shows
// the opposite one, as the page turns it back.
TEST_F(HTSwitcherWallpaperPageContentViewTest, WallpaperOrientationTable)
{
    struct Case {
        int orientation;
        int desired;
        int container;
    };
    const Case cases[] = {
        {1, 0, 1}, {3, 0, 3}, {1, 2, 2}, {1, 3, 4}, {3, 1, 2}, {4, 4, 4}, {2, 4, 3},
    };
    content->setWallpaperStyle(12);
    for (const Case& c : cases) {
        content->setOrientation(c.orientation);
        content->setDesiredWallpaperOrientation(c.desired);
        EXPECT_EQ(content->_wallpaperWrapperView()->containerOrientation(), c.container) << c.orientation << " " << c.desired;
    }
}

// In a card the page's corner radius reaches the wallpaper.
TEST_F(HTSwitcherWallpaperPageContentViewTest, CardRoundsTheWallpaper)
{
    auto page = HTAppSwitcherPageView::make(FNRect::make(0, 0, 100, 200));
    content->setWallpaperStyle(12);
    page->setView(content);
    page->setCornerRadius(14);
    EXPECT_DOUBLE_EQ(content->cornerRadius(), 14);
    EXPECT_DOUBLE_EQ(content->wallpaperEffectView()->layer()->cornerRadius(), 14);
}
