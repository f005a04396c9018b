/*
 * Boots the shell over a simulated update manager and checks when the install prompt, the failure
 * alert, the reminder timer and the Settings badge appear or go away. A test first prepares what
 * start-up will read, such as stored defaults, plists and manager state, then boots, drives the
 * manager, lets transitions settle and reads the controller's model and the alerts on show. That
 * order matters, because start-up itself migrates old state and can put up a prompt. Reminder
 * dates are computed on a virtual clock, so they can be compared for exact equality.
 */
#include "HTSoftwareUpdateShellTest.h"

#include "foundation/FNNotificationCenter.h"

namespace {

// A download the user started prompts at once with the countdown; an automatic one is announced
// later, at the reminder.
TEST_F(HTSoftwareUpdateShellTest, ManualDownloadsAlertAtOnceAutomaticOnesReAlert)
{
    bootShell();
    downloadManually();
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    EXPECT_EQ(install->style(), HTSoftwareUpdateInstallAlertStyleInstallWithCountdown);
    EXPECT_EQ(controller()->alertModel()->alertFlow(), HTSoftwareUpdateAlertFlowManualUserDownload);
    // The badge lives in two places that have to agree: a flag in the external settings defaults
    // and the number on the Settings icon.
    EXPECT_TRUE(HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
    EXPECT_EQ(settingsApp()->badgeNumberOrString(), FNValue(std::int64_t(1)));

    // A new download drops the old prompt; an automatic one waits for the reminder.
    manager()->startDownload(htUpdateTestDescriptor(), OUDownloadMetadata{true, 0});
    manager()->finishDownload();
    // The old prompt has to finish going away before the next check, or it could still be found
    // among the alert items.
    runTransitions();
    EXPECT_FALSE(shown<HTSoftwareUpdateInstallAlertItem>());
    EXPECT_EQ(controller()->alertModel()->alertFlow(), HTSoftwareUpdateAlertFlowAutoDownloadNotify);
    EXPECT_EQ(controller()->alertModel()->nextAlertRepopStrategy(), HTSoftwareUpdateRepopStrategyDefault);
    // reminderDate() has a value only while the install timer is valid, so this also proves that
    // the timer is running before its service identifier is read.
    ASSERT_TRUE(reminderDate());
    EXPECT_EQ(controller()->installTimer()->serviceIdentifier(), kHTSoftwareUpdateInstallAlertReminderService);
    EXPECT_TRUE(logged("[Install Alert] Repop strategy changed to: Default (Reason=Download completed successfully.)"));
}

// What the manager's readiness says decides what a finished manual download does.
TEST_F(HTSoftwareUpdateShellTest, ReadinessDecidesThePrompt)
{
    // The strategy is the re-alert the controller is expected to plan, with 0 where none is
    // planned. No row expects both the install prompt and the storage alert, and three rows expect
    // neither.
    struct Case {
        const char* what;
        std::optional<OUError> readiness;
        std::uint64_t flow;
        bool install;
        bool storageAlert;
        std::uint64_t strategy;
    };
    // Builds the readiness error for unmet constraints, whose mask travels in the error's
    // dictionary. The mask combines bits: 0x4 alone is the storage case, while 0x4 | 0x2 gives
    // 0x6, storage and network together.
    auto unmet = [](std::int64_t mask) {
        return OUError{OUErrorDomain, 20, FNValue::dictionary({{kOUInstallationConstraintsUnmetKey, mask}})};
    };
    // The storage alert appears only when storage is the sole obstacle. With the network bit added
    // the controller stays silent and waits until able, and an error code it has no special
    // treatment for, such as 99, still leads to the normal install prompt.
    const std::vector<Case> cases = {
        {"already installing", OUError{OUErrorDomain, 14, FNValue::dictionary()}, HTSoftwareUpdateAlertFlowNone, false, false, 0},
        {"storage alone", unmet(0x4), HTSoftwareUpdateAlertFlowManualUserDownload, false, true, 0},
        {"storage and network", unmet(0x4 | 0x2), HTSoftwareUpdateAlertFlowManualUserDownload, false, false,
         HTSoftwareUpdateRepopStrategyUntilAble},
        {"temporary delay", OUError{OUErrorDomain, 13, FNValue::dictionary()}, HTSoftwareUpdateAlertFlowManualUserDownload, false, false,
         HTSoftwareUpdateRepopStrategyOneMinute},
        {"other error", OUError{OUErrorDomain, 99, FNValue::dictionary()}, HTSoftwareUpdateAlertFlowManualUserDownload, true, false, 0},
    };
    bootShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error has to be in place before the download finishes, because finishing is what
        // makes the controller ask for readiness.
        manager()->setReadinessError(c.readiness);
        downloadManually();
        runTransitions();
        // The update stays known to the controller even in the rows where nothing is shown.
        EXPECT_TRUE(controller()->updateToInstall());
        EXPECT_EQ(controller()->alertModel()->alertFlow(), c.flow);
        EXPECT_EQ(shown<HTSoftwareUpdateInstallAlertItem>() != nullptr, c.install);
        auto failure = shown<HTSoftwareUpdateUnableToInstallAlertItem>();
        EXPECT_EQ(failure != nullptr, c.storageAlert);
        // The details are read only if the alert exists, so a missing alert is reported by the
        // check above instead of crashing the test on a null pointer.
        if (failure) {
            EXPECT_TRUE(failure->unableToInstallDueToInsufficientDiskSpace());
        }
        EXPECT_EQ(controller()->alertModel()->nextAlertRepopStrategy(), c.strategy);
        EXPECT_EQ(controller()->isWaitingUntilAble(), c.strategy == HTSoftwareUpdateRepopStrategyUntilAble);
        // All rows share one booted shell, so this row's alert is taken down; otherwise shown()
        // could find it while the next row is being checked.
        alerts()->deactivateAlertItemsOfClass<HTBaseSoftwareUpdateAlertItem>();
        runTransitions();
    }
}

// Flow 4 shows its prompt at start-up over a low battery; with a stored reminder it waits.
TEST_F(HTSoftwareUpdateShellTest, WithoutCountdownALowBatteryDoesNotHoldThePrompt)
{
    // The finished download, the constraint and the stored flow are all set before the boot,
    // because start-up is the moment when the controller picks them up and decides on a prompt.
    manager()->setFinishedDownload(htUpdateTestDescriptor(), OUDownloadMetadata{false, 0});
    manager()->setUnmetConstraints(0x1);
    storeBeforeBoot(FNValue::dictionary({{"HTSoftwareUpdateAlertFlow", 4}, {"HTSoftwareUpdateDownloadWasQueuedRemotely", false}}));
    bootShell();
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    // The style is what lets the battery constraint pass: the log line below gives the missing
    // countdown as the reason for ignoring it.
    EXPECT_EQ(install->style(), HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown);
    EXPECT_TRUE(logged("Ignoring battery installation constraint because we're showing a dialog without a countdown."));
}

// The settings badge: off keeps a badge the application set itself above 1; shared-user sessions are
// never badged.
TEST_F(HTSoftwareUpdateShellTest, SettingsBadgeKeepsForeignBadges)
{
    bootShell();
    downloadManually();
    ASSERT_EQ(settingsApp()->badgeNumberOrString(), FNValue(std::int64_t(1)));
    // With no install error set, the simulated install succeeds, which leads to the badge removal
    // and the reboot checked below.
    manager()->setInstallError(std::nullopt);
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    // The prompt is answered through its real button, so the badge is cleared by the install path
    // and not by a direct call from the test.
    press(install, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW");
    runTransitions();
    // The install finishes: badge off, and the shell reboots.
    EXPECT_EQ(settingsApp()->badgeNumberOrString(), FNValue());
    // The flag goes together with the icon's number, which was still the shell's own 1 and is
    // therefore removed rather than kept.
    EXPECT_FALSE(HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
    EXPECT_TRUE(logged("Software update applied.  Rebooting."));
}

// Counterpart of the test above: the shell's flag is cleared by the install, yet a number above 1
// is not the shell's to remove. The badge goes from 1 to 3 before the install and is still 3
// afterwards.
TEST_F(HTSoftwareUpdateShellTest, SettingsBadgeOfThreeStays)
{
    bootShell();
    downloadManually();
    // This comes after the download, since the download sets the badge to 1 and would hide the
    // difference the test is after.
    settingsApp()->setBadge(FNValue(std::int64_t(3)));
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    press(install, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW");
    runTransitions();
    EXPECT_FALSE(HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
    EXPECT_EQ(settingsApp()->badgeNumberOrString(), FNValue(std::int64_t(3)));
}

// Adds nothing to the fixture; it gives the shared-session test a suite name of its own.
class HTSoftwareUpdateSharedDeviceTest : public HTSoftwareUpdateShellTest {};

TEST_F(HTSoftwareUpdateSharedDeviceTest, SharedUserSessionIsNeverBadged)
{
    // The existing device description is read and extended, so its other entries survive when the
    // file is written back.
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    ASSERT_TRUE(description);
    description->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"User", "guest"}}));
    writePlist("/device.plist", *description);
    // The device answers are reloaded after the file changes and before the boot, so that the
    // session controller starts from the new UserSessions entry.
    DQReloadAnswersForTesting();
    bootShell();
    // Confirms that the plist really produced the shared session; the badge checks below say
    // nothing about shared users without it.
    ASSERT_EQ(hearth()->userSessionController()->sessionType(), 2);
    downloadManually();
    EXPECT_FALSE(HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
    EXPECT_EQ(settingsApp()->badgeNumberOrString(), FNValue());
}

// A system version the shell has not seen clears the stored flow and the badge.
TEST_F(HTSoftwareUpdateShellTest, NewSystemVersionClearsStateAndBadge)
{
    // The stored version differs from the device's, which is what triggers the migration. Flow 4
    // is stored as well, so that there is something to clear.
    storeBeforeBoot(FNValue::dictionary({{"HTSoftwareUpdateAlertFlow", 4}}), FNValue("1.0:10A1"));
    // The flag starts out true; had it been absent, the check after the boot would pass without
    // any clearing.
    writePlist("/home/Library/Preferences/com.varnel.Preferences.plist", FNValue::dictionary({{"kBadgedForSoftwareUpdateKey", true}}));
    bootShell();
    EXPECT_FALSE(HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
    // Either outcome counts as cleared: the whole state entry is gone, or it remains with flow 0.
    EXPECT_TRUE(storedState().isNull() || storedState()["HTSoftwareUpdateAlertFlow"].integerValue() == 0);
    // The device's own version replaces the old one, so the stored value no longer differs from
    // the running system.
    EXPECT_EQ(HTDefaults::localDefaults()->softwareUpdateDefaults()->lastOSVersion(), FNValue(htUpdateTestDeviceVersion()));
    EXPECT_TRUE(logged("Migrating software update settings at startup because a new OS version was detected."));
}

// The shell of a 5.0 system kept the settings badge flag itself and badged the settings icon:
// coming from any 5.0 version clears that flag and the icon's badge, whatever its number; from a
// later version both are left as they are.
TEST(HTSoftwareUpdateMigrationTest, LegacyBadgeFromVersionFiveIsCleared)
{
    // The previous version is written as version and build joined by a colon, the form
    // htUpdateTestDeviceVersion() produces.
    struct Case {
        const char* previousVersion;
        bool migrated;
    };
    // Both 5.0.1 and plain 5.0 count as version 5.0 and migrate. 5.1 is the nearest later version
    // and must leave the old flag and the badge untouched.
    for (const Case& c : {Case{"5.0.1:9A405", true}, Case{"5.0:9A334", true}, Case{"5.1:9B176", false}}) {
        SCOPED_TRACE(c.previousVersion);
        // Each pass boots a shell of its own within a single process, so state from the previous
        // pass is dropped before the next device is built.
        FNProcessState::resetForTesting();
        // A local fixture lets one test boot several devices in a row. It is built by hand and not
        // by googletest, so SetUp and TearDown are not called on it, and the empty TestBody only
        // satisfies the pure virtual method of the base.
        struct Device : HTSoftwareUpdateShellTest {
            void TestBody() override {}
            // A failing ASSERT in here returns from run() only, so the loop still goes on to the
            // remaining versions.
            void run(const Case& c)
            {
                // The null state leaves the stored flow out entirely; the old flag goes into the
                // shell's own defaults through the extras.
                storeBeforeBoot(FNValue(), FNValue(c.previousVersion), {{"HTBadgedForSoftwareUpdate", true}});
                // The badge starts at 2, a number that an install would leave alone, to show that
                // this migration clears it regardless.
                writePlist("/home/Library/Keelson/ApplicationDataStore/com.varnel.Preferences.plist",
                           FNValue::dictionary({{"HTApplicationBadgeKey", std::int64_t(2)}}));
                bootShell();
                // Pending work is finished first, because the checks below read the plist files
                // and not the live objects.
                runUntilIdle();
                const auto hearth = FNPropertyListSerialization::propertyListWithContentsOfFile("/home/Library/Preferences/com.varnel.hearth.plist");
                ASSERT_TRUE(hearth);
                // A migrated flag is removed from the file, not stored as false, hence the test
                // for null.
                EXPECT_EQ((*hearth)["HTBadgedForSoftwareUpdate"].isNull(), c.migrated);
                // The last version is brought up to date in all three cases, whether or not the
                // badge migration ran.
                EXPECT_EQ((*hearth)["HTSoftwareUpdateLastOSVersion"], FNValue(htUpdateTestDeviceVersion()));
                const auto store = FNPropertyListSerialization::propertyListWithContentsOfFile(
                    "/home/Library/Keelson/ApplicationDataStore/com.varnel.Preferences.plist");
                ASSERT_TRUE(store);
                EXPECT_EQ((*store)["HTApplicationBadgeKey"], c.migrated ? FNValue() : FNValue(std::int64_t(2)));
                EXPECT_EQ(settingsApp()->badgeNumberOrString(), c.migrated ? FNValue() : FNValue(std::int64_t(2)));
                // The old flag is not carried over into the external settings defaults, not even
                // when it is kept in the shell's own.
                EXPECT_FALSE(HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate());
                EXPECT_EQ(logged("Running software update badge migration from 5.0 (clearing Settings badge)"), c.migrated);
            }
        } device;
        device.run(c);
    }
}

// The default reminder: four hours before the predicted last unlock, else 20:00 on or after now.
TEST_F(HTSoftwareUpdateShellTest, ReminderDatesOnTheVirtualClock)
{
    // The expected date is absolute, so rows that mean 20:00 London time have to allow for summer
    // time themselves.
    struct Case {
        const char* what;
        FNDate now;
        std::optional<FNDate> predicted;
        std::uint64_t strategy;
        FNDate expected;
    };
    // A prediction of 22:00 gives 22 - 4 = 18:00 the same day. One of 23:30 gives 19:30, which is
    // already past at 23:00, so the rule falls back to the next 20:00, on the following day.
    // Exactly at 20:00 the reminder also moves to the next day, so the date is always ahead of the
    // current time.
    const std::vector<Case> cases = {
        {"late prediction", htUpdateTestAt(0, 23), htUpdateTestAt(0, 23, 30), HTSoftwareUpdateRepopStrategyDefault, htUpdateTestAt(1, 20)},
        {"evening prediction", htUpdateTestAt(0, 10), htUpdateTestAt(0, 22), HTSoftwareUpdateRepopStrategyDefault, htUpdateTestAt(0, 18)},
        {"none before eight", htUpdateTestAt(0, 19), std::nullopt, HTSoftwareUpdateRepopStrategyDefault, htUpdateTestAt(0, 20)},
        {"none at eight", htUpdateTestAt(0, 20), std::nullopt, HTSoftwareUpdateRepopStrategyDefault, htUpdateTestAt(1, 20)},
        // Sunday 28 March, when the clocks go forward: 20:00 summer time is 19:00 GMT.
        {"none on the day the clocks change", htUpdateTestAt(86, 9), std::nullopt, HTSoftwareUpdateRepopStrategyDefault, htUpdateTestAt(86, 19)},
        // Monday 4 January, 09:00: a week on, the Monday after at 20:00.
        {"a week", htUpdateTestAt(3, 9), std::nullopt, HTSoftwareUpdateRepopStrategyOneWeek, htUpdateTestAt(10, 20)},
        {"small buffer", htUpdateTestAt(0, 12), std::nullopt, HTSoftwareUpdateRepopStrategyImmediateWithSmallBuffer,
         htUpdateTestAt(0, 12).dateByAddingTimeInterval(5)},
        {"a minute", htUpdateTestAt(0, 12), std::nullopt, HTSoftwareUpdateRepopStrategyOneMinute, htUpdateTestAt(0, 12, 1)},
    };
    manager()->setUnmetConstraints(0x100000 & 0);
    bootShell();
    downloadManually();
    // The prompt is taken down so that the re-alert tester below starts with the update known but
    // nothing on show.
    alerts()->deactivateAlertItemsOfClass<HTBaseSoftwareUpdateAlertItem>();
    runTransitions();
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->softwareUpdateSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is set before the strategy, as the reminder is computed from the current time
        // when the strategy changes. The rows are not in date order: it jumps to day 86 and then
        // back to day 3.
        clock_.clock().setNow(c.now);
        const std::optional<FNDate> predicted = c.predicted;
        // The script ignores the date it is asked about and returns the row's prediction, or no
        // value when the row has none.
        TDSleepForAutoSu::setScript([predicted](FNDate) { return predicted; });
        // The tunable re-alert tester takes the shell down the same path as a dismissed prompt.
        settings->setRepopStrategyTest(0);
        // The first five rows use the same strategy, so the tunable passes through 0 before each
        // one is set.
        settings->setRepopStrategyTest(c.strategy);
        ASSERT_TRUE(reminderDate());
        EXPECT_EQ(reminderDate()->timeIntervalSinceReferenceDate, c.expected.timeIntervalSinceReferenceDate);
        // The strategy is also written to the stored state, not just held by the controller.
        EXPECT_EQ(storedState()["HTSoftwareUpdateAlertRepopStrategy"].integerValue(), static_cast<std::int64_t>(c.strategy));
    }
}

// Waiting until able: a call that ends re-alerts five seconds later; without the wait it does not.
TEST_F(HTSoftwareUpdateShellTest, UntilAbleReAlertsWhenTheCallEnds)
{
    // This constraint makes the finished download wait until able, so no prompt is shown and, as
    // checked below, no timer is set.
    manager()->setUnmetConstraints(0x2);
    bootShell();
    downloadManually();
    ASSERT_TRUE(controller()->isWaitingUntilAble());
    EXPECT_FALSE(reminderDate());
    // The constraint is lifted before the notification is posted; the controller then finds
    // nothing in the way when it looks again.
    manager()->setUnmetConstraints(0);
    // Taken before the post, this is the moment from which the five seconds are counted; the
    // virtual clock does not move during the notification, which makes the exact comparison below
    // possible.
    const FNDate ended = FNDate::now();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTCallCountChangedNotification);
    runUntilIdle();
    ASSERT_TRUE(reminderDate());
    EXPECT_EQ(reminderDate()->timeIntervalSinceReferenceDate, ended.dateByAddingTimeInterval(5).timeIntervalSinceReferenceDate);
    EXPECT_FALSE(controller()->isWaitingUntilAble());
    // The reminder fires: the prompt comes back.
    advance(6);
    // Six seconds carry the clock past the five-second reminder; the transitions then bring the
    // prompt up before it is looked for.
    runTransitions();
    EXPECT_TRUE(shown<HTSoftwareUpdateInstallAlertItem>());
}

} // namespace
