#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

class HTBannerShellTest : public HTShellTestCase {};

} // namespace

// On the booted phone a banner slides in at the top of the screen over the home screen, above
// the lock-screen level, leaves the screen below it to the home screen, and goes by itself.
TEST_F(HTBannerShellTest, BannerShowsOverTheHomeScreenAndGoes)
{
    boot();
    runTransitions();
    auto source = HTTestShowBanner("hello");
    auto banners = HTBannerController::sharedInstance();
    ASSERT_TRUE(banners->isShowingBanner());
    auto window = HTBulletinWindowController::sharedInstance()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_GT(window->windowLevel(), PWHearthLockScreenWindowLevel);
    EXPECT_EQ(banners->bannerHeight(), 64);
    const double width = PWScreen::mainScreen()->bounds().size.width;
    EXPECT_EQ(banners->bannerViewController()->bannerContextView()->frame(), (FNRect{{0, 0}, {width, 64}}));

    auto image = HTRenderScreenToTestImage("banner-over-home-screen", 1);
    ASSERT_NE(image, nullptr);
    const GXColor plate = image->pixelAt(int(width / 2), 30);
    EXPECT_LT(plate.red + plate.green + plate.blue, 0.9) << "the banner's charcoal backdrop";
    // Below the banner the window is empty: touches there reach the home screen.
    EXPECT_EQ(window->hitTestWithEvent({width / 2, 300}, nullptr), nullptr);
    EXPECT_NE(window->hitTestWithEvent({width / 2, 30}, nullptr), nullptr);

    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration);
    EXPECT_FALSE(banners->isShowingBanner());
    EXPECT_EQ(HTBulletinWindowController::sharedInstance()->window(), nullptr);
    EXPECT_EQ(source->events_, (std::vector<std::string>{"hello appeared", "hello dismissed 2"}));
}
