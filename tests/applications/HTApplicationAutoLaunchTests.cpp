#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "core/HTDefaults.h"
#include "foundation/FNBundle.h"
#include "foundation/FNClock.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationProcess.h"
#include "toolkit/PWStateRestoration.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Applications of a device of their own, on the virtual clock, with nothing of the shell running.
class HTApplicationAutoLaunchTest : public testing::Test {
protected:
    ~HTApplicationAutoLaunchTest() override
    {
        auto defaults = HTDefaults::localDefaults();
        defaults->applicationDefaults()->setDisableAutoLaunchForMail(false);
        defaults->notificationCenterDefaults()->setLegacyAlarmList(FNValue());
        KLSApplicationDataStore::removeAllStoresForTesting();
    }

    std::shared_ptr<HTApplication> application(const std::string& identifier, const char* type,
                                               std::vector<std::string> modes)
    {
        FNValue info = FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                            {"FCBundleDisplayName", identifier},
                                            {"HTApplicationType", type}});
        FNValue list = FNValue::array();
        for (const auto& mode : modes)
            list.append(mode);
        info.set("PWBackgroundModes", list);
        const std::string bundle = "/Applications/" + identifier + ".app";
        FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
        FNPropertyListSerialization::writePropertyListToFile(info, bundle + "/Info.plist", FNPropertyListFormat::XML);
        auto parsed = std::make_shared<HTApplicationInfo>();
        EXPECT_TRUE(parsed->loadFromBundle(FNBundle::bundleWithPath(bundle)));
        return std::make_shared<HTApplication>(parsed);
    }

    std::shared_ptr<HTApplication> voipApplication() { return application("com.example.caller", "User", {"voip"}); }

    static void exitWith(const std::shared_ptr<HTApplication>& app, std::int64_t termination, std::uint32_t exit)
    {
        app->didExitWithContext(std::make_shared<SHApplicationProcessExitContext>(exit, termination));
    }
    static void crash(const std::shared_ptr<HTApplication>& app) { exitWith(app, 0, 0x2); }

    static bool registeredForVoIP(const std::shared_ptr<HTApplication>& app)
    {
        return app->_dataStore()->safeObjectForKeyOfType(HTApplicationAutoLaunchForVoIP, FNValue::Type::Boolean).boolValue();
    }

    static void writeMailFile(const std::string& name, const FNValue& value)
    {
        FNFileManager::defaultManager()->createDirectoryAtPath("/home/Library/Mail", true);
        FNPropertyListSerialization::writePropertyListToFile(value, "/home/Library/Mail/" + name, FNPropertyListFormat::XML);
    }

    FNTemporaryDevice device_;
    FNVirtualClockScope clock_;
};

} // namespace

// The window runs 20 s from the first failure: five crashes inside it stop the relaunch of a user
// application with the log line, and the window passing lets it relaunch again.
TEST_F(HTApplicationAutoLaunchTest, FiveFailuresInTheWindowStopTheRelaunch)
{
    auto app = voipApplication();
    app->_setAutoLaunchForVoIP(true);
    for (int failure = 0; failure < 4; ++failure) {
        crash(app);
        clock_.clock().advance(3);
    }
    EXPECT_EQ(app->_effectiveFailedLaunchCount(), 4);
    EXPECT_TRUE(app->shouldAutoRelaunchAfterExit());
    crash(app);
    FNLogCapture log;
    EXPECT_FALSE(app->shouldAutoRelaunchAfterExit());
    EXPECT_TRUE(log.contains("Application 'com.example.caller' has failed to launch too many times. Not relaunching."));
    // 12 s have passed since the first failure; later ones do not extend the window.
    clock_.clock().advance(8);
    EXPECT_EQ(app->_effectiveFailedLaunchCount(), 0);
    EXPECT_TRUE(app->shouldAutoRelaunchAfterExit());
}

// A system application may fail ten times, not five.
TEST_F(HTApplicationAutoLaunchTest, SystemApplicationsHaveALimitOfTen)
{
    writeMailFile("AutoFetchEnabled", FNValue(true));
    auto mail = application("com.varnel.mailer", "System", {});
    for (int failure = 0; failure < 9; ++failure)
        crash(mail);
    EXPECT_TRUE(mail->shouldAutoRelaunchAfterExit());
    crash(mail);
    EXPECT_FALSE(mail->shouldAutoRelaunchAfterExit());
}

// Failures 21 s apart each start a new window and never count above 1.
TEST_F(HTApplicationAutoLaunchTest, FailuresFarApartCountOne)
{
    auto app = voipApplication();
    for (int failure = 0; failure < 6; ++failure) {
        crash(app);
        EXPECT_EQ(app->_effectiveFailedLaunchCount(), 1);
        clock_.clock().advance(21);
    }
}

// What one exit does, by termination reason and exit bits: whether it counts as a failed launch,
// deletes the saved interface state, clears the stored status-bar defaults, and keeps the VoIP
// registration.
TEST_F(HTApplicationAutoLaunchTest, ExitReasons)
{
    struct Case {
        std::int64_t termination;
        std::uint32_t exit;
        int counted;
        bool archiveDeleted;
        bool defaultsCleared;
        bool voipKept;
    };
    const Case cases[] = {
        {0, 0x2, 1, false, true, true},    // a crash
        {1, 0x0, 1, true, false, false},   // the user's kill
        {1, 0x1, 1, true, false, false},   // the user's kill, ended gracefully
        {0, 0x1, 0, false, false, false},  // its own graceful end
        {0, 0x8, 1, false, true, true},    // killed for memory
        {0, 0x10, 1, false, true, true},   // the further bit alone still counts
        {5, 0x1, 0, false, false, false},  // a forced quit that ended gracefully
        {4, 0x2, 1, false, true, false},   // thermal cool-down
        {9, 0x2, 1, false, true, false},   // logout
        {2, 0x2, 1, false, true, true},    // a termination assertion
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("termination " + std::to_string(c.termination) + " exit " + std::to_string(c.exit));
        auto app = application("com.example.caller" + std::to_string(++index), "User", {"voip"});
        app->_setAutoLaunchForVoIP(true);
        app->_dataStore()->setObjectForKey(FNValue(std::int64_t(1)), HTDefaultStatusBarStyleKey);
        app->_dataStore()->setObjectForKey(FNValue(true), HTDefaultStatusBarHiddenKey);
        const std::string archive = PWStateRestorationArchivePathForApplication(app->bundleIdentifier(), app->sandboxPath());
        FNFileManager::defaultManager()->createDirectoryAtPath(archive, true);

        exitWith(app, c.termination, c.exit);
        EXPECT_EQ(app->_effectiveFailedLaunchCount(), c.counted);
        EXPECT_EQ(!FNFileManager::defaultManager()->fileExistsAtPath(archive), c.archiveDeleted);
        EXPECT_EQ(app->_dataStore()->objectForKey(HTDefaultStatusBarStyleKey).isNull(), c.defaultsCleared);
        EXPECT_EQ(app->_dataStore()->objectForKey(HTDefaultStatusBarHiddenKey).isNull(), c.defaultsCleared);
        EXPECT_EQ(registeredForVoIP(app), c.voipKept);
    }
}

// More than five crashes in a row end the registration; a memory kill does not add to them, and a
// suspension would have reset them.
TEST_F(HTApplicationAutoLaunchTest, RepeatedCrashesEndTheVoIPRegistration)
{
    auto app = voipApplication();
    app->_setAutoLaunchForVoIP(true);
    for (int failure = 0; failure < 5; ++failure)
        crash(app);
    exitWith(app, 0, 0x8);
    EXPECT_EQ(app->_failedLaunchCountForVoIPBehaviors(), 5);
    EXPECT_TRUE(registeredForVoIP(app));
    crash(app);
    EXPECT_FALSE(registeredForVoIP(app));
    EXPECT_FALSE(app->shouldAutoLaunchOnBootOrInstall());
}

// A VoIP application launches at boot when registered; after an exit only when that exit was not
// the user's kill nor its own graceful end; never without the background mode, while a termination
// assertion is held, or once it is being uninstalled.
TEST_F(HTApplicationAutoLaunchTest, VoIPDecision)
{
    auto app = voipApplication();
    EXPECT_FALSE(app->shouldAutoLaunchOnBootOrInstall());
    app->_setAutoLaunchForVoIP(true);
    EXPECT_TRUE(app->shouldAutoLaunchOnBootOrInstall());
    EXPECT_TRUE(app->shouldAutoRelaunchAfterExit());

    exitWith(app, 0, 0x10);
    EXPECT_TRUE(app->shouldAutoLaunchOnBootOrInstall());
    EXPECT_FALSE(app->shouldAutoRelaunchAfterExit());

    // (Giving the assertion back would launch it; the shell tests walk that road.)
    app->_terminationAssertionAdded();
    EXPECT_FALSE(app->shouldAutoLaunchOnBootOrInstall());

    auto leaving = application("com.example.leaving", "User", {"voip"});
    leaving->_setAutoLaunchForVoIP(true);
    leaving->prepareForUninstallation();
    EXPECT_FALSE(leaving->shouldAutoLaunchOnBootOrInstall());

    auto plain = application("com.example.plain", "User", {"audio"});
    plain->_dataStore()->setObjectForKey(FNValue(true), HTApplicationAutoLaunchForVoIP);
    EXPECT_FALSE(plain->shouldAutoLaunchOnBootOrInstall());
}

// The mail application runs at boot whatever its auto-fetch file says; after an exit only with
// auto-fetch on (or unreadable) or a delivery waiting; never with the shell's default against it.
TEST_F(HTApplicationAutoLaunchTest, MailDecision)
{
    auto mail = application("com.varnel.mailer", "System", {});
    EXPECT_TRUE(mail->shouldAutoRelaunchAfterExit()); // no file yet
    writeMailFile("AutoFetchEnabled", FNValue(false));
    EXPECT_TRUE(mail->shouldAutoLaunchOnBootOrInstall());
    EXPECT_FALSE(mail->shouldAutoRelaunchAfterExit());
    writeMailFile(".delivery", FNValue::dictionary());
    EXPECT_TRUE(mail->shouldAutoRelaunchAfterExit());
    FNFileManager::defaultManager()->removeItemAtPath("/home/Library/Mail/.delivery");
    writeMailFile("AutoFetchEnabled", FNValue("yes"));
    EXPECT_TRUE(mail->shouldAutoRelaunchAfterExit());

    // The mail rule skips the relaunchable test of the last exit.
    exitWith(mail, 1, 0x1);
    EXPECT_TRUE(mail->shouldAutoRelaunchAfterExit());

    HTDefaults::localDefaults()->applicationDefaults()->setDisableAutoLaunchForMail(true);
    FNLogCapture log;
    EXPECT_FALSE(mail->shouldAutoLaunchOnBootOrInstall());
    EXPECT_TRUE(log.contains("Not autolaunching Mail since the HTDisableMailAutoLaunch default is set"));
}

// The clock application runs while alarms of the old kind exist, never while the shell shuts down
// or a termination assertion is held.
TEST_F(HTApplicationAutoLaunchTest, ClockDecision)
{
    auto clock = application("com.varnel.clockapp", "System", {});
    EXPECT_FALSE(clock->shouldAutoLaunchOnBootOrInstall());
    HTDefaults::localDefaults()->notificationCenterDefaults()->setLegacyAlarmList(FNValue::array({"07:00"}));
    EXPECT_TRUE(clock->shouldAutoLaunchOnBootOrInstall());
    EXPECT_TRUE(clock->shouldAutoRelaunchAfterExit());
    HTWorkspaceShutDownWhenFinishedTerminating(true);
    EXPECT_FALSE(clock->shouldAutoRelaunchAfterExit());
    HTWorkspaceShutDownWhenFinishedTerminating(false);
    clock->_terminationAssertionAdded(true);
    EXPECT_FALSE(clock->shouldAutoRelaunchAfterExit());
}
