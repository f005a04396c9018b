#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHTAutoLaunchSystemCaller = "com.varnel.Maps";
constexpr const char* kHTAutoLaunchUserCaller = "com.example.newsreader";

// A passcode-locked demo phone on which a system and a user application are calling applications
// registered for their relaunch when the shell starts.
class HTAutoLaunchShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        for (const char* bundle : {"Maps", "Headlines"}) {
            const std::string path = FNFormat("/Applications/%@.app/Info.plist", bundle);
            FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile(path);
            info.set("PWBackgroundModes", FNValue::array({"voip"}));
            writePlist(path, info);
        }
        for (const char* identifier : {kHTAutoLaunchSystemCaller, kHTAutoLaunchUserCaller})
            HTApplication::setDefaultValueForKeyBundleIdentifier(FNValue(true), HTApplicationAutoLaunchForVoIP, identifier);
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    }

    static bool running(const std::string& bundleIdentifier)
    {
        return !SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier).empty();
    }
};

} // namespace

// The system application starts in the background with the boot; the user application waits
// for the first unlock and then starts in the background too, the home screen staying in front.
TEST_F(HTAutoLaunchShellTest, UserApplicationsWaitForTheFirstUnlock)
{
    boot();
    runUntilIdle();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(running(kHTAutoLaunchSystemCaller));
    EXPECT_FALSE(running(kHTAutoLaunchUserCaller));

    ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    runUntilIdle();
    EXPECT_TRUE(running(kHTAutoLaunchUserCaller));
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(
        HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kHTAutoLaunchUserCaller)));
}
