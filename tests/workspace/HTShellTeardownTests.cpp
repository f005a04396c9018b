#include "alerts/HTMainAlertManager.h"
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
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

namespace {

// The unlocked phone or tablet, restarted on its directory.
class HTUnlockedShellRebootTest : public HTUnlockedShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTUnlockedShellRebootTest() : HTUnlockedShellTestCase(GetParam()) {}
};

// The restart frees the ended shell's workspace and its alert manager, which the fixture's
// workspace once kept into the next shell, and the fixture names the new shell's workspace.
TEST_P(HTUnlockedShellRebootTest, TheEndedWorkspaceGoesWithItsShell)
{
    const std::weak_ptr<HTMainWorkspace> ended = workspace;
    const std::weak_ptr<FNObject> alerts = HTWorkspaceAlertManager();
    ASSERT_FALSE(ended.expired());
    ASSERT_FALSE(alerts.expired());
    reboot();
    EXPECT_TRUE(ended.expired()) << "the workspace outlived its shell";
    EXPECT_TRUE(alerts.expired()) << "the alert manager outlived its shell";
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace, HTMainWorkspace::sharedInstance());
}

INSTANTIATE_TEST_SUITE_P(Devices, HTUnlockedShellRebootTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "demo-phone" ? "Phone" : "Tablet";
                         });

} // namespace
