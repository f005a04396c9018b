#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHApplicationProcess.h"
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

namespace {

// The mail rule names the mail application in lower case; the demo devices' mailer capitalises
// its identifier, which the platform takes without regard to case.
constexpr const char* kHTMailer = "com.varnel.Mailer";

bool mailerRunning()
{
    return !SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTMailer).empty();
}

class HTMailAutoLaunchShellTest : public HTShellTestCase {};

} // namespace

// The mailer starts in the background with every boot, even with its fetching off; once it has
// ended by itself it is started again only when its fetch settings change to on.
TEST_F(HTMailAutoLaunchShellTest, MailStartsWithTheBootAndWhenItsFetchIsTurnedOn)
{
    writePlist("/home/Library/Mail/AutoFetchEnabled", FNValue(false));
    boot();
    runUntilIdle();
    ASSERT_TRUE(mailerRunning());
    auto mailer = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.mailer");
    ASSERT_TRUE(mailer);
    EXPECT_EQ(mailer->bundleIdentifier(), kHTMailer);
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(mailer));

    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTMailer);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(),
                                                              SHApplicationProcessExitContext::kExitReasonGraceful);
    runUntilIdle();
    EXPECT_FALSE(mailerRunning());
    // Ending by itself is no failed launch.
    EXPECT_EQ(mailer->_effectiveFailedLaunchCount(), 0);

    FCNotifyCenter::sharedInstance()->post("com.varnel.mail.AutoLaunchSettingsChanged");
    runUntilIdle();
    EXPECT_FALSE(mailerRunning());
    writePlist("/home/Library/Mail/AutoFetchEnabled", FNValue(true));
    FCNotifyCenter::sharedInstance()->post("com.varnel.mail.AutoLaunchSettingsChanged");
    runUntilIdle();
    EXPECT_TRUE(mailerRunning());
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(mailer));
}
