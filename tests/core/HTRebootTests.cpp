#include "core/HTDefaults.h"
#include "core/HTProcessEntry.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemService.h"
#include "support/HTShellProcess.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>

namespace {

constexpr const char* kShellDefaults = "/home/Library/Preferences/com.varnel.hearth.plist";

// Boots of the real binary on the test's device directory, one process each, as the device
// restarts it: each runs until it says it is running, then ends in order on SIGTERM (or SIGINT).
class HTRebootTest : public HTShellTestCase {
protected:
    std::string bootAndTerminate(int signal = SIGTERM)
    {
        auto process = HTStartShellProcess(device_.root());
        EXPECT_NE(process->output().find(kHearthIsRunning), std::string::npos) << process->output();
        process->sendSignal(signal);
        const auto status = process->waitForExit();
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << process->output();
        return process->output();
    }
    // The last lock-state change of a boot's log was a lock.
    // The boot lock went ahead (an unlock needs the user, who is not there).
    static bool endedLocked(const std::string& output)
    {
        return output.find("-[HTLockScreenManager lockUIFromSource:withOptions:] now locking") != std::string::npos;
    }
    // The shell's defaults as they are on disk.
    FNValue savedDefaults() const
    {
        return FNPropertyListSerialization::propertyListWithContentsOfFile(kShellDefaults).value_or(FNValue());
    }
};

// On the demo phone with a passcode, a language change made in setup on the unlocked device
// relaunches for setup; once setup is done, two reboots both end locked.
TEST_F(HTRebootTest, LanguageChangeInSetupThenTwoRebootsEndLockedBothTimes)
{
    std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
    HTLanguageChangeWatcher::shared().start();
    boot();
    // The user enters the passcode during setup, then picks another language; the assistant
    // writes it and says when the shell may restart.
    HTDeviceLockController::sharedController()->_notePasscodeUnlocked();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    FNUserDefaults::globalDomain()->setObjectForKey(FNValue::array({"fr"}), kFNGlobalPreferencesLanguagesKey);
    FNUserDefaults::globalDomain()->synchronize();
    FCNotifyCenter::sharedInstance()->post("com.varnel.language.changed");
    runUntilIdle();
    FCNotifyCenter::sharedInstance()->post("com.varnel.mauvelsteward.LanguageResetReady");
    advance(2.0);
    const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, SHSystemService::Request::ExitAndRelaunch);
    EXPECT_TRUE(savedDefaults()["RestartForLanguageSetup"].boolValue());

    // The relaunch comes back into setup; the user then finishes it.
    EXPECT_NE(bootAndTerminate().find("Boot destination: setup"), std::string::npos);
    writePlist("/home/Library/Preferences/com.varnel.mauvelsteward.plist", FNValue::dictionary({{"SetupDone", true}}));

    for (int reboot = 1; reboot <= 2; ++reboot) {
        SCOPED_TRACE(reboot);
        const std::string output = bootAndTerminate();
        EXPECT_NE(output.find("Boot destination: lock screen"), std::string::npos) << output;
        EXPECT_TRUE(endedLocked(output)) << output;
    }
}

// Battery usage saved by an earlier run survives a boot, a SIGTERM and another boot (ended by
// SIGINT): each orderly end saves the times back, never smaller than they were.
TEST_F(HTRebootTest, BatteryUsageSurvivesBootTerminateBoot)
{
    auto usage = HTDefaults::localDefaults()->usageDefaults();
    usage->setBatteryUsageTime(3600);
    usage->setStandbyTime(7200);
    usage->setHasChargedPartially(true);
    HTDefaults::localDefaults()->synchronizeDefaults();

    double usageTime = 3600;
    double standbyTime = 7200;
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        bootAndTerminate(signal);
        const FNValue saved = savedDefaults();
        ASSERT_TRUE(saved["HTBatteryUsageTime"].isNumber()) << saved.description();
        ASSERT_TRUE(saved["HTStandbyTime"].isNumber()) << saved.description();
        EXPECT_GE(saved["HTBatteryUsageTime"].doubleValue(), usageTime);
        EXPECT_GE(saved["HTStandbyTime"].doubleValue(), standbyTime);
        EXPECT_TRUE(saved["HTHasChargedPartially"].boolValue());
        usageTime = saved["HTBatteryUsageTime"].doubleValue();
        standbyTime = saved["HTStandbyTime"].doubleValue();
    }
}

} // namespace
