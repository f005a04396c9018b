#include "car/HTAurigaIconController.h"
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "compositing/GXImage.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "postwall/POObserver.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kMaps = "com.varnel.Maps";

// The demo phone, unlocked, whose maps application runs full screen in the car and may badge; the
// car's display is plugged in.
class HTAurigaIconBadgeShellTest : public HTCarShellTestCase {
protected:
    void bootWithCar()
    {
        bootUnlockedWithCarMaps();
        POObserver::setSectionInfoForTesting(std::make_shared<POSectionInfo>(kMaps, POSectionPushSettingsBadges | 1));
        HTPlugInCarDisplay();
        runTransitions();
    }
};

} // namespace

// A badged application's car icon wears the car's badge, its text drawn with the car's own font
// and widths and its disc the car's pure red, while its home-screen icon keeps the home screen's.
TEST_F(HTAurigaIconBadgeShellTest, CarIconsWearTheCarsBadge)
{
    bootWithCar();
    ASSERT_TRUE(car());
    auto carHome = car()->iconController();
    ASSERT_TRUE(carHome);
    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kMaps);
    ASSERT_TRUE(maps);
    maps->setBadge(FNValue(42));
    // The badges zoom in.
    advance(1);
    runUntilIdle();

    auto carIcon = carHome->leafIconForIdentifier(kMaps);
    ASSERT_TRUE(carIcon);
    car()->iconWindow()->layoutIfNeeded();
    auto carView = carHome->iconViewMap()->mappedIconViewForIcon(carIcon);
    ASSERT_TRUE(carView);
    auto carBadge = std::dynamic_pointer_cast<HTAurigaIconBadgeView>(carView->accessoryView());
    ASSERT_TRUE(carBadge) << "the car icon has no car badge";
    ASSERT_TRUE(carBadge->textImage());
    EXPECT_EQ(carBadge->textImage()->countedMapKeyString(), "HTAurigaIconBadgeView - 42");
    // The car's disc is pure red, the home screen's a warmer one; read beside the text.
    auto carPicture = HTRenderViewToTestImage(carBadge, "car-badge", 2);
    ASSERT_TRUE(carPicture);
    const GXColor carRed = carPicture->pixelAt(6, carPicture->pixelHeight() / 2);
    EXPECT_NEAR(carRed.red, 1, 0.02);
    EXPECT_NEAR(carRed.green, 0, 0.02);

    auto homeIcon = HTIconController::sharedInstance()->model()->applicationIconForBundleIdentifier(kMaps);
    ASSERT_TRUE(homeIcon);
    auto homeView = HTIconController::sharedInstance()->homescreenIconViewMap()->mappedIconViewForIcon(homeIcon);
    ASSERT_TRUE(homeView);
    auto homeBadge = std::dynamic_pointer_cast<HTIconBadgeView>(homeView->accessoryView());
    ASSERT_TRUE(homeBadge && homeBadge->textImage());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTAurigaIconBadgeView>(homeBadge));
    EXPECT_EQ(homeBadge->textImage()->countedMapKeyString(), "HTIconBadgeView - 42");
    auto homePicture = HTRenderViewToTestImage(homeBadge, "home-badge", 2);
    ASSERT_TRUE(homePicture);
    EXPECT_GT(homePicture->pixelAt(6, homePicture->pixelHeight() / 2).green, 0.1);

    HTRenderViewToTestImage(carView, "car-badged-icon", 2);
}
