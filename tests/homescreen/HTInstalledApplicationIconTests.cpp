#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "support/HTTestImages.h"

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTLeafIcon.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHApplicationLibrary.h"

#include <gtest/gtest.h>

namespace {

class HTInstalledIconTest : public HTHomeScreenAtRestTestCase {};

} // namespace

// An application installed while the shell runs gets its icon on the home screen at once, on a
// page the user can reach, drawn and tappable.
TEST_F(HTInstalledIconTest, AnApplicationInstalledWhileRunningGetsItsIcon)
{
    const std::string identifier = "com.example.newcomer";
    ASSERT_FALSE(icons->model()->leafIconForIdentifier(identifier));
    const std::string bundle = FNPathByAppendingComponent(FNDevice::applicationsDirectory(), "Newcomer.app");
    FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
    FNPropertyListSerialization::writePropertyListToFile(
        FNValue::dictionary({{"FCBundleIdentifier", identifier}, {"FCBundleDisplayName", "Newcomer"},
                             {"FCBundleExecutable", "Newcomer"}}),
        FNPathByAppendingComponent(bundle, "Info.plist"), FNPropertyListFormat::XML);
    SHApplicationLibrary::sharedInstance()->rescan();
    settle();
    HTUIController::sharedInstance()->window()->layoutIfNeeded();

    const auto icon = icons->model()->leafIconForIdentifier(identifier);
    ASSERT_TRUE(icon);
    const auto path = icons->rootFolder()->indexPathForIcon(icon);
    ASSERT_TRUE(path);
    // The user is taken to the page that holds it.
    EXPECT_EQ(long(path->indexAtPosition(0)), icons->currentIconListIndex());
    const auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->window());
    EXPECT_EQ(view->superview(), root()->currentIconListView());
    const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({view->window()->frame().minX() + inWindow.x, view->window()->frame().minY() + inWindow.y});
    runUntilIdle();
    EXPECT_TRUE(view->isHighlighted());
    panel.cancelTouch(finger);
}

