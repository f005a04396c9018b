#include "workspace/HTAlertTransactionTestCase.h"

#include "foundation/FNAssert.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Whether an alert's going animates: applications that ask for no animation, events only or no
// launch image get one only from deactivation setting 10 (unless one says noAnimate), from the
// lock screen without setting 12, or from an alert with its own animation; without the assistant
// having unlocked the device the same holds for every application.
TEST_F(HTAlertTransactionsTest, AlertToAppsAnimationDecision)
{
    struct Case {
        const char* name;
        HTTestAlertKind kind;
        std::vector<int> activation;
        std::vector<int> deactivation;
        bool animates;
    };
    const Case cases[] = {
        {"noAnimate", HTTestAlertKind::Plain, {HTActivationSettingNoAnimate}, {}, false},
        {"eventOnly, setting 10", HTTestAlertKind::Plain, {HTActivationSettingEventOnly}, {HTDeactivationSettingAlertAnimateOthersResumption}, true},
        {"noAnimate, setting 10", HTTestAlertKind::Plain, {HTActivationSettingNoAnimate}, {HTDeactivationSettingAlertAnimateOthersResumption}, false},
        {"animateWithoutPNG, lock screen", HTTestAlertKind::LockScreen, {HTActivationSettingAnimateWithoutPNG}, {}, true},
        {"eventOnly, lock screen, setting 12", HTTestAlertKind::LockScreen, {HTActivationSettingEventOnly}, {HTDeactivationSettingAlertDisableAnimating}, false},
        {"noAnimate, provider", HTTestAlertKind::Provider, {HTActivationSettingNoAnimate}, {}, true},
        {"nothing asked, plain alert", HTTestAlertKind::Plain, {}, {}, false},
        {"nothing asked, lock screen", HTTestAlertKind::LockScreen, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = std::make_shared<HTAlertToAppsWorkspaceTransaction>(deactivation(alertOfKind(c.kind), c.activation, c.deactivation));
        EXPECT_EQ(transaction->_shouldAnimateTransition(), c.animates);
    }
    // A context that disables animation wins over everything.
    auto request = deactivation(alertOfKind(HTTestAlertKind::Provider), {}, {});
    request->applicationContext()->setAnimationDisabled(true);
    EXPECT_FALSE(std::make_shared<HTAlertToAppsWorkspaceTransaction>(request)->_shouldAnimateTransition());
}

// Taking the lock screen away from an unspecified source comes from the lock screen; from the
// control centre it closes the side application too. Other sources and alerts keep theirs.
TEST_F(HTAlertTransactionsTest, AlertToAppsSourceOfTheLockScreen)
{
    struct Case {
        const char* name;
        HTTestAlertKind kind;
        int source, expected;
        bool sideEmptied;
    };
    const Case cases[] = {
        {"unspecified", HTTestAlertKind::LockScreen, HTMainWorkspaceTransitionSourceUnspecified, HTMainWorkspaceTransitionSourceLockScreen, false},
        {"control centre", HTTestAlertKind::LockScreen, HTMainWorkspaceTransitionSourceControlCenter, HTMainWorkspaceTransitionSourceControlCenter, true},
        {"home screen", HTTestAlertKind::LockScreen, HTMainWorkspaceTransitionSourceHomeScreen, HTMainWorkspaceTransitionSourceHomeScreen, false},
        {"other alert", HTTestAlertKind::Plain, HTMainWorkspaceTransitionSourceUnspecified, HTMainWorkspaceTransitionSourceUnspecified, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = deactivation(alertOfKind(c.kind), {}, {}, c.source);
        auto transaction = std::make_shared<HTAlertToAppsWorkspaceTransaction>(request);
        EXPECT_EQ(request->source(), c.expected);
        auto side = request->applicationContext()->entityForLayoutRole(HTLayoutRoleSide);
        EXPECT_EQ(side && side->isDeactivatingEntity(), c.sideEmptied);
    }
    EXPECT_THROW(std::make_shared<HTAlertToAppsWorkspaceTransaction>(deactivation(nullptr, {}, {})), FNInternalInconsistencyException);
}

// An alert told to stay until the next launch still goes when that launch fails: nothing would
// ever take it away otherwise.
TEST_F(HTAlertTransactionsTest, FailedLaunchStillDeactivatesTheAlert)
{
    auto alert = std::make_shared<HTAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    runTransitions();
    ASSERT_EQ(HTWorkspaceActiveAlert(), alert);
    alert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kAlertTransactionsApp, SHSimulatedLaunchBehavior::FailLaunch);
    std::vector<int> codes;
    ASSERT_TRUE(HTWorkspaceActivateApplicationWithActions(app(kAlertTransactionsApp), {}, [&codes](int code) { codes.push_back(code); }));
    auto transaction = std::dynamic_pointer_cast<HTAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_TRUE(transaction);
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
}

// An unlock into the home screen fades the lock screen away, and once nothing of the lock is left
// the end of the unlock is posted system-wide, once.
TEST_F(HTAlertTransactionsTest, UnlockPostsTheEndOnceNoLockStateRemains)
{
    auto lock = HTLockScreenManager::sharedInstance();
    lock->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto notify = FCNotifyCenter::sharedInstance();
    notify->clearRecordForTesting();
    lock->unlockUIFromSourceWithOptions(0, FNValue());
    auto transaction = std::dynamic_pointer_cast<HTAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_TRUE(transaction);
    runTransitions();
    EXPECT_TRUE(narrated(transaction, "Chose animation: HTUIAnimationFadeAlertToHearth"));
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    const auto posts = notify->postedNamesForTesting();
    EXPECT_EQ(std::count_if(posts.begin(), posts.end(),
                            [](const auto& post) { return post.name == kHTSFinishedUnlockingFromLockScreenToAppNotification; }),
              1);
}

// Unlocking into an application zooms into it, and the lock screen stays until the application
// has been brought up; every scene is free of the transaction's own ignore-occlusion reason
// afterwards.
TEST_F(HTAlertTransactionsTest, UnlockIntoAnApplicationZoomsIn)
{
    auto lock = HTLockScreenManager::sharedInstance();
    lock->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    std::vector<int> codes;
    ASSERT_TRUE(HTWorkspaceActivateApplicationWithActions(app(kAlertTransactionsApp), {}, [&codes](int code) { codes.push_back(code); }));
    auto transaction = std::dynamic_pointer_cast<HTAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_TRUE(transaction);
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(narrated(transaction, "Chose animation: HTUIAnimationLockScreenToAppZoomIn"));
    EXPECT_LT(indexOf(transaction, "------ Layout transition completed!"), indexOf(transaction, "Added child transaction: <HTAlertChangeTransaction"));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kAlertTransactionsApp));
    SHSceneManager::sharedInstance()->enumerateScenesWithBlock([](const std::shared_ptr<SHScene>& scene) {
        for (const auto& reason : scene->settings()->ignoreOcclusionReasons())
            EXPECT_EQ(reason.find("HTAlertToAppsWorkspaceTransaction"), std::string::npos) << reason;
    });
}

// The lock screen with a plug-in showing, installed once as "UnlockTarget".
class HTAlertTransactionsPluginTest : public HTAlertTransactionsTest {
protected:
    void SetUp() override
    {
        HTAlertTransactionsTest::SetUp();
        plugins_.installLockScreenPlugin("UnlockTarget");
    }
    void lockWithPlugin()
    {
        HTWorkspaceActivateHearth();
        runTransitions();
        auto lock = HTLockScreenManager::sharedInstance();
        lock->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        HTTestLockScreen(lock)->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("UnlockTarget",
                                                                                                                           FNValue(), nullptr);
        runUntilIdle();
        ASSERT_TRUE(HTTestLockScreen(lock)->pluginController()->isPluginVisible());
        plugins_.clearEvents();
    }
    void answer(const std::string& key, FNValue value) { plugins_.answer("UnlockTarget.lockbundle", key, std::move(value)); }
    // The applications the plug-in was asked the unlock's animation for.
    std::vector<std::string> askedStyleFor() const
    {
        std::vector<std::string> asked;
        for (const std::string& event : plugins_.events())
            if (event.starts_with("UnlockTarget unlock style for "))
                asked.push_back(event.substr(std::string_view("UnlockTarget unlock style for ").size()));
        return asked;
    }

    HTTestPlugins plugins_;
};

// An application brought up over the lock screen while a plug-in shows asks the plug-in how the
// lock screen gives way to it: 0 zooms in, 1 cross-fades to the hosted application, anything else
// leaves it unanimated. The lock screen then forgets any return to a call.
TEST_F(HTAlertTransactionsPluginTest, ThePluginChoosesTheUnlockAnimation)
{
    struct Case {
        int style;
        const char* animation;
    };
    for (const Case& c : {Case{0, "HTUIAnimationLockScreenToAppZoomIn"}, Case{1, "HTUIAnimationFadeAlertToHostedApp"}, Case{7, "(none)"}}) {
        SCOPED_TRACE(c.animation);
        lockWithPlugin();
        auto lockScreen = HTTestLockScreen();
        lockScreen->noteNextUnlockShouldReturnToCallIfPossible(true);
        answer("unlockAnimationStyleForDestinationApp", c.style);
        ASSERT_TRUE(HTWorkspaceActivateApplicationWithActions(app(kAlertTransactionsApp), {}, [](int) {}));
        auto transaction = std::dynamic_pointer_cast<HTAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_TRUE(transaction);
        runTransitions();
        EXPECT_TRUE(narrated(transaction, std::string("Chose animation: ") + c.animation));
        EXPECT_EQ(askedStyleFor(), std::vector<std::string>{kAlertTransactionsApp});
        EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
        EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kAlertTransactionsApp));
        EXPECT_FALSE(lockScreen->nextUnlockShouldReturnToCall());
    }
}

// With nothing else pending, the unlock opens the application the plug-in names, at once (the
// plug-in's own look leads there); without a name it goes home.
TEST_F(HTAlertTransactionsPluginTest, UnlockOpensThePluginsApplication)
{
    for (const auto& unlockTo : {std::optional<std::string>(kAlertTransactionsApp), std::optional<std::string>()}) {
        SCOPED_TRACE(unlockTo.value_or("(none)"));
        lockWithPlugin();
        answer("bundleIDForUnlock", unlockTo ? FNValue(*unlockTo) : FNValue());
        auto lock = HTLockScreenManager::sharedInstance();
        lock->unlockUIFromSourceWithOptions(0, FNValue());
        auto transaction = std::dynamic_pointer_cast<HTAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_TRUE(transaction);
        runTransitions();
        EXPECT_EQ(narrated(transaction, "Skipping animation."), unlockTo.has_value());
        EXPECT_FALSE(lock->isUILocked());
        EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
        EXPECT_EQ(HTWorkspaceFrontmostApplication(), unlockTo ? app(kAlertTransactionsApp) : nullptr);
        EXPECT_TRUE(askedStyleFor().empty()) << "a launch that does not animate asks nothing";
    }
}

// A named application the device does not have leaves the unlock going home.
TEST_F(HTAlertTransactionsPluginTest, UnlockToAMissingPluginApplicationGoesHome)
{
    lockWithPlugin();
    answer("bundleIDForUnlock", "com.example.none");
    auto lock = HTLockScreenManager::sharedInstance();
    lock->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_FALSE(lock->isUILocked());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
    EXPECT_TRUE(log_.contains("The lock-screen plug-in asks to unlock to com.example.none, which is not installed"));
}

} // namespace
