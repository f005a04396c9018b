#include "applications/HTApplicationController.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

namespace {

struct HTBootedShell : HTUnlockedShellTestCase {
    void TestBody() override {}
    void start()
    {
        SetUp();
        runTransitions();
    }
    void finish() { TearDown(); }
};

} // namespace

// A booted shell let go by the reset is freed whole: no cycle keeps its controllers, the home
// screen's views or their pictures, so a program of many boots stays small.
TEST(HTShellTeardownTest, ResetFreesTheBootedShell)
{
    std::vector<std::pair<const char*, std::weak_ptr<void>>> made;
    {
        HTBootedShell shell;
        shell.start();
        auto icons = HTIconController::sharedInstance();
        ASSERT_FALSE(HTMainWorkspace::sharedInstance()->currentTransaction());
        made = {{"application", PWApplication::sharedApplication()},
                {"wallpaper controller", HTWallpaperController::sharedInstance()},
                {"icon controller", icons},
                {"icon model", icons->model()},
                {"root folder controller", icons->_rootFolderController()},
                {"root folder view", icons->_rootFolderController()->contentView()},
                {"icon view map", icons->homescreenIconViewMap()},
                {"UI controller", HTUIController::sharedInstance()},
                {"workspace", HTMainWorkspace::sharedInstance()},
                {"lock screen manager", HTLockScreenManager::sharedInstance()},
                {"backlight controller", HTBacklightController::sharedInstance()},
                {"application controller", HTApplicationController::sharedInstance()}};
        shell.finish();
    }
    FNTemporaryDevice scratch;
    FNProcessState::resetForTesting();
    FNProcessState::releaseRetired();
    for (const auto& [name, object] : made)
        EXPECT_TRUE(object.expired()) << name << " outlived the reset";
}
