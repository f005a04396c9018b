#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTProcessEntry.h"
#include "core/HTSetupManager.h"
#include "core/Hearth.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHSystemService.h"
#include "support/HTDemoDevice.h"
#include "switcher/HTAppSwitcherController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// A copy of the demo phone on the virtual clock, with the log captured.
class HTProcessEntryTest : public testing::Test {
protected:
    void setLastBuild(const std::string& build)
    {
        HTDefaults::localDefaults()->bootDefaults()->setLastSystemBuildVersion(build);
    }
    void setLanguages(FNValue languages)
    {
        auto global = FNValue::dictionary({{"VarnelLanguages", std::move(languages)}});
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
            global, "/home/Library/Preferences/.GlobalPreferences.plist", FNPropertyListFormat::Binary));
    }
    void post(const char* name)
    {
        FCNotifyCenter::sharedInstance()->post(name);
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{kDemoPhone};
    FNLogCapture log_;
};

} // namespace

// The first start ever runs the cache, image-cache, wallpaper and defaults steps but none of the
// version-gated ones, records the build, and a second start migrates nothing.
TEST_F(HTProcessEntryTest, FirstStartEverMigratesOnceWithoutVersionGatedSteps)
{
    device_.write("/home/Library/Caches/HearthIconCache-60", "stale");
    device_.write("/home/Library/Caches/com.varnel.hearth.gazette.db", "stale");
    device_.write("/home/Library/Caches/KeepMe", "fresh");
    device_.write(FKApplicationSnapshotManifest::systemSnapshotsPath() + "/a.png", "x");
    device_.write("/home/Library/Caches/MappedImageCache/Persistent/icon", "x");

    EXPECT_TRUE(HTRunUpdateMigrationIfNeeded());
    EXPECT_FALSE(device_.exists("/home/Library/Caches/HearthIconCache-60"));
    EXPECT_FALSE(device_.exists("/home/Library/Caches/com.varnel.hearth.gazette.db"));
    EXPECT_TRUE(device_.exists("/home/Library/Caches/KeepMe"));
    EXPECT_FALSE(device_.exists("/home/Library/Caches/MappedImageCache/Persistent/icon"));
    EXPECT_TRUE(device_.exists("/home/Library/Hearth"));
    EXPECT_TRUE(HTDefaults::localDefaults()->prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_TRUE(device_.exists(FKApplicationSnapshotManifest::systemSnapshotsPath() + "/a.png"));
    EXPECT_FALSE(HTApplicationController::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(HTApplicationController::clearAllLegacySnapshotsWhenLoaded());
    EXPECT_FALSE(HTAppSwitcherController::performTamarindMigrationTasksWhenLoaded());
    EXPECT_EQ(HTDefaults::localDefaults()->bootDefaults()->lastSystemBuildVersion(), "13A297");

    EXPECT_FALSE(HTRunUpdateMigrationIfNeeded());
}

// An update runs exactly the version-gated steps its recorded build is older than.
TEST_F(HTProcessEntryTest, UpdateRunsTheStepsItsOldBuildNeeds)
{
    struct Case {
        const char* lastBuild;
        bool systemSnapshots, switcher, people, legacy;
    };
    const Case cases[] = {
        {"12A100", true, false, true, true},
        {"11C50", true, true, true, true},
        {"13A250", true, false, false, true},
        {"13A297a", false, false, false, false}, // newer than the running build: nothing is older
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastBuild);
        HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(false);
        HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(false);
        HTAppSwitcherController::setPerformTamarindMigrationTasksWhenLoaded(false);
        device_.write(FKApplicationSnapshotManifest::systemSnapshotsPath() + "/a.png", "x");
        device_.write("/home/Library/Caches/MappedImageCache/PeopleInTheSwitcher/p", "x");
        setLastBuild(c.lastBuild);

        EXPECT_TRUE(HTRunUpdateMigrationIfNeeded());
        EXPECT_EQ(!device_.exists(FKApplicationSnapshotManifest::systemSnapshotsPath()), c.systemSnapshots);
        EXPECT_EQ(HTApplicationController::clearSystemAppSnapshotsWhenLoaded(), c.systemSnapshots);
        EXPECT_EQ(HTAppSwitcherController::performTamarindMigrationTasksWhenLoaded(), c.switcher);
        EXPECT_EQ(!device_.exists("/home/Library/Caches/MappedImageCache/PeopleInTheSwitcher"), c.people);
        EXPECT_EQ(HTApplicationController::clearAllLegacySnapshotsWhenLoaded(), c.legacy);
        EXPECT_EQ(HTDefaults::localDefaults()->bootDefaults()->lastSystemBuildVersion(), "13A297");
    }
}

// With only one of the wallpaper files in the library it alone moves, replacing a stale copy.
TEST_F(HTProcessEntryTest, OnlyHomeBackgroundMoves)
{
    device_.write("/home/Library/HomeBackground.jpg", "new");
    device_.write("/home/Library/Hearth/HomeBackground.jpg", "old");
    setLastBuild("13A100");
    EXPECT_TRUE(HTRunUpdateMigrationIfNeeded());
    EXPECT_FALSE(device_.exists("/home/Library/HomeBackground.jpg"));
    EXPECT_EQ(device_.read("/home/Library/Hearth/HomeBackground.jpg"), "new");
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/LockBackground.jpg"));
    EXPECT_TRUE(HTDefaults::localDefaults()->prototypingDefaults()->prototypeSettingsNeedsMigration());
}

// Only a known change of build, or a record that is really absent, migrates: an unreadable record or
// system build skips the migration (and keeps skipping it), so nothing the user tuned is reset.
TEST_F(HTProcessEntryTest, UnreadableBuildsSkipTheMigration)
{
    const std::string defaultsFile = "/home/Library/Preferences/com.varnel.hearth.plist";
    const std::string buildInfo = "/System/Library/BuildInfo.plist";
    const auto plist = [](const FNValue& value) {
        auto data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary);
        return std::string(data->begin(), data->end());
    };
    struct Case {
        const char* name;
        std::function<void(FNTemporaryDevice&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"unreadable recorded build",
         [&](FNTemporaryDevice& d) {
             d.write(defaultsFile, plist(FNValue::dictionary({{"LastSystemBuildVersion", "not a build"}})));
         },
         "the last system build \"not a build\" cannot be read"},
        {"garbage defaults file", [&](FNTemporaryDevice& d) { d.write(defaultsFile, "garbage"); },
         "the last system build \"\" cannot be read"},
        {"truncated defaults file",
         [&](FNTemporaryDevice& d) {
             d.write(defaultsFile, plist(FNValue::dictionary({{"LastSystemBuildVersion", "12A100"}})).substr(0, 20));
         },
         "the last system build \"\" cannot be read"},
        {"garbage build information",
         [&](FNTemporaryDevice& d) {
             d.write(defaultsFile, plist(FNValue::dictionary({{"LastSystemBuildVersion", "12A100"}})));
             d.write(buildInfo, "garbage");
         },
         "the running system's build cannot be read"},
        {"build information without a build",
         [&](FNTemporaryDevice& d) {
             d.write(defaultsFile, plist(FNValue::dictionary({{"LastSystemBuildVersion", "12A100"}})));
             d.write(buildInfo, plist(FNValue::dictionary()));
         },
         "the running system's build cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FNTemporaryDevice device(kDemoPhone);
        c.damage(device);
        device.write("/home/Library/Caches/HearthIconCache-60", "kept");
        log_.clear();
        for (int boot = 0; boot < 2; ++boot) {
            EXPECT_FALSE(HTRunUpdateMigrationIfNeeded()) << boot;
            EXPECT_TRUE(device.exists("/home/Library/Caches/HearthIconCache-60")) << boot;
            EXPECT_FALSE(HTDefaults::localDefaults()->prototypingDefaults()->prototypeSettingsNeedsMigration()) << boot;
        }
        EXPECT_TRUE(log_.contains(c.logged));
    }
}

// A damaged defaults file whose previous good copy records the running build is no update.
TEST_F(HTProcessEntryTest, DamagedDefaultsFallBackToTheirPreviousFile)
{
    auto defaults = FNUserDefaults::standardUserDefaults();
    setLastBuild("13A297");
    ASSERT_TRUE(defaults->synchronize());
    defaults->setObjectForKey(FNValue(1), "SecondWrite");
    ASSERT_TRUE(defaults->synchronize());
    ASSERT_TRUE(device_.exists("/home/Library/Preferences/com.varnel.hearth.plist.previous"));
    device_.write("/home/Library/Preferences/com.varnel.hearth.plist", "garbage");
    // The same files on a device booted afresh.
    FNTemporaryDevice copy(device_.root());
    EXPECT_FALSE(HTRunUpdateMigrationIfNeeded());
    EXPECT_EQ(HTDefaults::localDefaults()->bootDefaults()->lastSystemBuildVersion(), "13A297");
    EXPECT_TRUE(log_.contains("was read from its previous file"));
}

class HTLanguageChangeTest : public HTProcessEntryTest {
protected:
    void SetUp() override
    {
        setLanguages(FNValue::array({"en"}));
        watcher_.start();
    }
    void installApplication()
    {
        SHCreateSystemApplicationInitialScene();
        application_ = std::make_shared<Hearth>();
        PWApplication::setSharedApplication(application_);
    }
    void TearDown() override { PWApplication::setSharedApplication(nullptr); }

    std::shared_ptr<Hearth> application_;
    HTLanguageChangeWatcher& watcher_ = HTLanguageChangeWatcher::shared();
};

// Before the application object exists a real change ends the process at once.
TEST_F(HTLanguageChangeTest, ChangeBeforeTheApplicationExistsEndsTheProcess)
{
    // A fresh process for the check: the main run loop belongs to the process's first thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setLanguages(FNValue::array({"fr"}));
    EXPECT_EXIT(
        {
            // The process ends without unwinding this test: its own copy of the device goes at exit.
            static std::string childDevice;
            childDevice = device_.root();
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(childDevice, ignored);
            });
            post("com.varnel.language.changed");
        },
        testing::ExitedWithCode(0), "");
}

// With the application object a change relaunches once, after 5 s; a second notification is ignored.
TEST_F(HTLanguageChangeTest, ChangeRelaunchesOnceThroughTheWorkspace)
{
    installApplication();
    setLanguages(FNValue::array({"fr", "en"}));
    post("com.varnel.language.changed");
    post("com.varnel.language.changed");
    EXPECT_EQ(log_.countContaining("Preferred languages have changed from '(en)' to '(fr, en)'. Relaunching."), 1u);
    EXPECT_TRUE(watcher_.relaunchPending());
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    EXPECT_TRUE(boot->restartForLanguageChanged());
    EXPECT_FALSE(boot->restartForLanguageSetup());
    EXPECT_TRUE(application_->isIgnoringInteractionEvents());

    auto service = SHSystemService::sharedInstance();
    FNRunLoopTesting::advanceTimeForTesting(4.9);
    EXPECT_TRUE(service->requestsForTesting().empty());
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    ASSERT_EQ(service->requestsForTesting().size(), 1u);
    EXPECT_EQ(service->exitStatus(), kSHExitStatusRelaunch);
    EXPECT_EQ(boot->relaunchReason(), "LanguageChange");
}

// Unchanged or unknown languages only log.
TEST_F(HTLanguageChangeTest, UnchangedOrUnknownLanguagesOnlyLog)
{
    installApplication();
    post("com.varnel.language.changed");
    EXPECT_TRUE(log_.contains("Got a language change notification but we're not doing anything! Boot languages: "
                              "(en), new preferred languages: (en)"));
    setLanguages(FNValue("not a list"));
    post("com.varnel.language.changed");
    EXPECT_TRUE(log_.contains("Unknown language: [FNLocale preferredLanguages] is nil."));
    EXPECT_FALSE(watcher_.relaunchPending());
}

// With the setup assistant in front of an unlocked interface the change waits for its reset-ready
// notification, which then relaunches for setup after 2 s.
TEST_F(HTLanguageChangeTest, SetupAssistantDefersTheRelaunchToResetReady)
{
    installApplication();
    HTSetupManager::sharedInstance()->setInSetupModeForTesting(true);
    auto lockScreen = HTLockScreenManager::sharedInstance();
    // Locks and unlocks are taken once the boot transition is about to begin; with no workspace
    // running, only a forced lock goes ahead.
    lockScreen->_noteStartupTransitionWillBegin();
    lockScreen->lockUIFromSourceWithOptions(7, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    lockScreen->unlockUIFromSourceWithOptions(1, {});
    setLanguages(FNValue::array({"de"}));

    post("com.varnel.language.changed");
    EXPECT_FALSE(watcher_.relaunchPending());

    post("com.varnel.mauvelsteward.LanguageResetReady");
    EXPECT_TRUE(watcher_.relaunchPending());
    EXPECT_TRUE(HTDefaults::localDefaults()->bootDefaults()->restartForLanguageSetup());
    FNRunLoopTesting::advanceTimeForTesting(2.0);
    EXPECT_EQ(HTDefaults::localDefaults()->bootDefaults()->relaunchReason(), "SetupLanguageChange");
}
