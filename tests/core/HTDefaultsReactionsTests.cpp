#include "support/HTShellTestCase.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "core/HTDefaults.h"
#include "core/HTNotifications.h"
#include "core/HTSetupManager.h"
#include "device/HTBacklightController.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTSystemGestureManager.h"
#include "homescreen/HTIconController.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHPreferences.h"
#include "steward/STSetupAssistant.h"

#include "telephony/HTUSSDAlert.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The booted demo phone, locking as it ships to users, with the preference-change notifications
// recorded by key.
class HTDefaultsReactionsTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        boot();
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            HTPreferencesChangedNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
                changedKeys_.push_back(note->userInfo()[kHTNotificationKeyPreferenceChangedKey].stringValue());
            }));
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            HTCurrentLocaleDidChangeNotification, nullptr, nullptr,
            [this](const auto&) { localeChanges_.push_back(FNClock::current().uptime()); }));
    }

    void change(const std::string& key, const FNValue& value)
    {
        FNUserDefaults::standardUserDefaults()->setObjectForKey(value, key);
        runUntilIdle();
    }

    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::string> changedKeys_;
    std::vector<double> localeChanges_;
    unsigned ttyChanges_ = 0;
};

// The demo tablet, whose multitasking gestures follow the user's system-gesture switch.
class HTDefaultsGesturesTest : public HTShellTestCase {
protected:
    HTDefaultsGesturesTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override { boot(); }
};

} // namespace

// A change of the auto-dim time re-reads the auto-lock settings; every change posts its key.
TEST_F(HTDefaultsReactionsTest, DispatchByKeyAndPostEveryChange)
{
    change("DontLockEver", true);
    EXPECT_NE(HTAutoLockTime, -1) << "an unlisted key only posts";
    change("HTAutoDimTime", 30);
    EXPECT_EQ(HTAutoLockTime, -1);
    EXPECT_EQ(changedKeys_, (std::vector<std::string>{"DontLockEver", "HTAutoDimTime"}));

    // The TTY switch reaches the status bar's TTY item through the telephony manager.
    unsigned ttyChanges = 0;
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        HTTTYChangedNotification, nullptr, nullptr, [&ttyChanges](const auto&) { ++ttyChanges; }));
    change("tty-enabled", true);
    EXPECT_EQ(ttyChanges, 1u);
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[13], 1);

    // An icon state written from outside ends editing and shows the first page again.
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(icons);
    icons->setIsEditing(true);
    ASSERT_TRUE(icons->isEditing());
    icons->scrollToIconListAtIndexAnimate(1, false);
    change("iconState", true);
    EXPECT_FALSE(icons->isEditing());
    EXPECT_EQ(icons->currentIconListIndex(), 0);

    // The battery display settings reach the status bar's percentage item.
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 0);
    change("HTShowBatteryLevel", true);
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 1);
}

// After ignoring the next change, that change neither acts nor posts; the one after does both.
TEST_F(HTDefaultsReactionsTest, IgnoreNextChangeCoversExactlyOne)
{
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        HTTTYChangedNotification, nullptr, nullptr, [this](const auto&) { ++ttyChanges_; }));
    hearth()->ignoreNextUserDefaultsDidChangeNotification();
    change("tty-enabled", true);
    EXPECT_TRUE(changedKeys_.empty());
    EXPECT_EQ(ttyChanges_, 0u);
    change("tty-enabled", false);
    EXPECT_EQ(changedKeys_, std::vector<std::string>{"tty-enabled"});
    EXPECT_EQ(ttyChanges_, 1u);
}

// The phone-alert test runs three seconds after its key changes.
TEST_F(HTDefaultsReactionsTest, PhoneAlertsRunLater)
{
    auto shownUSSD = [] {
        auto alert = std::dynamic_pointer_cast<HTUSSDAlert>(HTWorkspaceActiveAlert());
        return alert && alert->objectForKey(HTUSSDStringKey) == FNValue("Test USSD Alert");
    };
    change("PhoneAlerts", true);
    advance(2.9);
    runUntilIdle();
    EXPECT_FALSE(shownUSSD());
    advance(0.2);
    runUntilIdle();
    EXPECT_TRUE(shownUSSD());
}

// Three locale changes within a second are handled once, a second after the last.
TEST_F(HTDefaultsReactionsTest, LocaleChangesAreDebounced)
{
    const double start = FNClock::current().uptime();
    for (int index = 0; index < 3; ++index) {
        FNNotificationCenter::defaultCenter()->postNotificationName(FNCurrentLocaleDidChangeNotification);
        runUntilIdle();
        advance(0.4);
    }
    advance(2);
    ASSERT_EQ(localeChanges_.size(), 1u);
    EXPECT_NEAR(localeChanges_[0] - start, 0.8 + 1.0, 1e-6);
}

// The workspace log switch moves into the scene server's logging types; in step, nothing is
// written; a malformed list stops the move.
TEST_F(HTDefaultsReactionsTest, LogSwitchesMoveToTheSceneServer)
{
    auto stagehand = FNUserDefaults::withDomain(SHPreferenceDomain);
    hearth()->_migrateHearthPreferencesToStagehandPreferencesIfNecessary();
    stagehand->synchronize();
    EXPECT_TRUE(stagehand->objectForKey(SHLoggingTypesKey).isNull()) << "in step: nothing written";

    HTDefaults::localDefaults()->workspaceDefaults()->setLegacyWorkspaceLoggingEnabled(true);
    hearth()->_migrateHearthPreferencesToStagehandPreferencesIfNecessary();
    stagehand->synchronize();
    EXPECT_TRUE(SHPreferences::sharedInstance()->isLogEnabled("SHWorkspaceLog"));
    EXPECT_TRUE(log_.contains("~~~ Migrating HT log preference to SH!: workspace"));

    HTDefaults::localDefaults()->workspaceDefaults()->setLegacyWorkspaceLoggingEnabled(false);
    stagehand->setObjectForKey(FNValue("SHWorkspaceLog"), SHLoggingTypesKey);
    ASSERT_TRUE(stagehand->synchronize());
    SHPreferences::sharedInstance()->reload();
    hearth()->_migrateHearthPreferencesToStagehandPreferencesIfNecessary();
    stagehand->synchronize();
    EXPECT_EQ(stagehand->objectForKey(SHLoggingTypesKey), FNValue("SHWorkspaceLog"));
}

namespace {

// The demo phone booted into setup, the interface locked or not as the parameter says.
class HTLanguageRelaunchTest : public HTShellTestCase, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        auto setup = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
        setup->setBoolForKey(false, kSTSetupDoneKey);
        ASSERT_TRUE(setup->synchronize());
        boot();
        ASSERT_TRUE(HTSetupManager::sharedInstance()->isInSetupMode());
        if (GetParam())
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary());
        else
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(1, FNValue::dictionary());
    }
};

} // namespace

// A language change in setup relaunches for setup after 2 s while unlocked, and as an ordinary
// language change after 5 s while locked, remembering that it came while locked.
TEST_P(HTLanguageRelaunchTest, ReasonAndDelayFollowTheLock)
{
    const bool locked = GetParam();
    const double delay = locked ? 5.0 : 2.0;
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    hearth()->languageChanged();
    EXPECT_TRUE(boot->restartForLanguageChanged());
    EXPECT_EQ(boot->restartForLanguageSetup(), !locked);
    EXPECT_EQ(boot->restartForLanguageWhileLocked(), locked);
    advance(delay - 0.1);
    EXPECT_EQ(boot->relaunchReason(), "");
    advance(0.2);
    EXPECT_EQ(boot->relaunchReason(), locked ? "LanguageChange" : "SetupLanguageChange");
}

INSTANTIATE_TEST_SUITE_P(LockedOrNot, HTLanguageRelaunchTest, testing::Bool(), TSParamName());

// Switching the system gestures off in the defaults takes the multitasking gestures off the
// display; switching them on again puts them back.
TEST_F(HTDefaultsGesturesTest, SystemGestureSwitchReachesTheGestures)
{
    constexpr unsigned kSuspendAppType = 4;
    auto gestures = HTSystemGestureManager::mainDisplayManager();
    ASSERT_TRUE(gestures->isTypeEnabled(kSuspendAppType));
    for (const bool allowed : {false, true}) {
        FNUserDefaults::standardUserDefaults()->setObjectForKey(FNValue(allowed), "HTUseSystemGestures");
        runUntilIdle();
        EXPECT_EQ(gestures->isTypeEnabled(kSuspendAppType), allowed);
    }
}

namespace {

// Keeps the visible tags of every state the restriction controller posts.
class VisibleTagsRecorder : public HTApplicationRestrictionObserver {
public:
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(HTApplicationRestrictionController&,
                                                                      const std::set<std::string>& visible,
                                                                      const std::set<std::string>&) override
    {
        posts.push_back(visible);
    }
    std::vector<std::set<std::string>> posts;
};

// A demo phone that hides system applications off its default layout.
class HTDefaultsVisibilityTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        setDeviceAnswer("hide-non-default-apps", FNValue(true));
        boot();
        HTApplicationController::sharedInstance()->restrictionController()->addObserver(recorder_);
    }
    // The settings application stores the switch where the shell keeps its own settings.
    void store(const std::string& key, bool on)
    {
        auto settings = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
        settings->setObjectForKey(FNValue(on), key);
        ASSERT_TRUE(settings->synchronize());
        HTDefaults::localDefaults()->synchronizeDefaults();
        runUntilIdle();
    }
    std::shared_ptr<VisibleTagsRecorder> recorder_ = std::make_shared<VisibleTagsRecorder>();
};

} // namespace

// Internal applications and system applications off the default layout stay hidden until the user
// turns their switch on, and hide again when it goes off; each change posts the tags once.
TEST_F(HTDefaultsVisibilityTest, SwitchesShowAndHideTheirTags)
{
    ASSERT_EQ(recorder_->posts.size(), 1u);
    EXPECT_FALSE(recorder_->posts.back().contains(HTInternalAppTag));
    EXPECT_FALSE(recorder_->posts.back().contains(HTNonDefaultSystemAppTag));
    struct Case {
        const char* key;
        bool on;
        bool internalShown;
        bool systemShown;
    };
    const Case cases[] = {
        {"HTShowInternalApps", true, true, false},
        {"HTShowNonDefaultSystemApps", true, true, true},
        {"HTShowInternalApps", false, false, true},
        {"HTShowNonDefaultSystemApps", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.on ? " on" : " off"));
        const auto before = recorder_->posts.size();
        store(c.key, c.on);
        ASSERT_EQ(recorder_->posts.size(), before + 1);
        EXPECT_EQ(recorder_->posts.back().contains(HTInternalAppTag), c.internalShown);
        EXPECT_EQ(recorder_->posts.back().contains(HTNonDefaultSystemAppTag), c.systemShown);
    }
}
