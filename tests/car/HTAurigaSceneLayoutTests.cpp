#include "car/HTAurigaSceneLayoutViewController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaStatusBarViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTLayoutRole.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTTestImages.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include "foundation/FNPropertyListSerialization.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWViewRendering.h"

namespace {

// Maps on the car of the unlocked demo phone, opened from the car's status bar.
class HTAurigaSceneLayoutTest : public HTCarShellTestCase {
protected:
    static std::shared_ptr<HTAurigaScreenController> car() { return HTAurigaScreenManager::sharedInstance()->currentScreenController(); }
    static std::shared_ptr<HTAurigaSceneLayoutViewController> layout()
    {
        return std::dynamic_pointer_cast<HTAurigaSceneLayoutViewController>(
            HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(car()->shsDisplay()));
    }
};

} // namespace

// A car application gets the car screen less the 44-point status-bar strip, in its frame, its
// bounds and its laid-out view, and always shows its live content.
TEST_F(HTAurigaSceneLayoutTest, ApplicationsStandBesideTheStatusBar)
{
    bootUnlockedWithCarMaps();
    ASSERT_TRUE(plugInCarAndOpenMaps());
    ASSERT_TRUE(layout());
    EXPECT_EQ(layout()->referenceFrameForIdentifierInLayoutState("com.varnel.Maps", nullptr), FNRect::make(44, 0, 756, 480));
    EXPECT_EQ(layout()->referenceBoundsForIdentifierInLayoutState("com.varnel.Maps", nullptr), FNRect::make(0, 0, 756, 480));
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->_layoutElementControllerForLayoutRole(HTLayoutRolePrimary));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->displayMode(), 3);
    EXPECT_EQ(container->view()->frame(), FNRect::make(44, 0, 756, 480));
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-application-beside-the-status-bar"));
}

// An application that draws under the car's status bar is given the whole car screen.
TEST_F(HTAurigaSceneLayoutTest, AnApplicationOutOfTheJailGetsTheWholeScreen)
{
    auto info = FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Maps.app/Info.plist");
    ASSERT_TRUE(info);
    info->set("PWApplicationShouldDisableScreenJail", true);
    writePlist("/Applications/Maps.app/Info.plist", *info);
    bootUnlockedWithCarMaps();
    ASSERT_TRUE(plugInCarAndOpenMaps());
    EXPECT_EQ(layout()->referenceFrameForIdentifierInLayoutState("com.varnel.Maps", nullptr), FNRect::make(0, 0, 800, 480));
    EXPECT_EQ(layout()->referenceBoundsForIdentifierInLayoutState("com.varnel.Maps", nullptr), FNRect::make(0, 0, 800, 480));
}
