#include "support/HTShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTActivityContinuationAction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

namespace {

class HTApplicationSceneDataTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        request = HTMainWorkspace::sharedInstance()->createRequestWithOptions(0);
    }
    std::shared_ptr<HTWorkspaceApplication> entity(const std::string& identifier) const
    {
        return HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));
    }
    HTWorkspaceApplicationTransitionContext& context() const { return *request->applicationContext(); }
    std::shared_ptr<HTWorkspaceTransitionRequest> request;
};

// Two applications that both have to launch get twice the watchdog's time; one gets the normal time.
TEST_F(HTApplicationSceneDataTest, WatchdogScaleFollowsTheLaunches)
{
    auto notes = entity("com.varnel.notes"), maps = entity("com.varnel.Maps");
    context().setEntityForLayoutRole(notes, HTLayoutRolePrimary);
    EXPECT_EQ(context()._watchdogScaleFactorForApplication(*notes), 1.0);
    context().setEntityForLayoutRole(maps, HTLayoutRoleSide);
    EXPECT_EQ(context()._watchdogScaleFactorForApplication(*notes), 2.0);
    EXPECT_EQ(context().executionContextForApplication(*notes)["watchdogScaleFactor"].doubleValue(), 2.0);
}

// The launch intent says how the process starts: normally, or suspended (as a view service or not).
TEST_F(HTApplicationSceneDataTest, LaunchIntent)
{
    auto notes = entity("com.varnel.notes");
    EXPECT_EQ(context().executionContextForApplication(*notes)["launchIntent"].integerValue(), 4);
    notes->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    EXPECT_EQ(context().executionContextForApplication(*notes)["launchIntent"].integerValue(), 2);
}

// A performance test asking for it has launched processes checked for leaks, until the next test;
// the check is asked for even when the test itself cannot run.
TEST_F(HTApplicationSceneDataTest, CheckForLeaksFollowsTheLastPerformanceTest)
{
    auto notes = entity("com.varnel.notes");
    EXPECT_FALSE(context().executionContextForApplication(*notes)["checkForLeaks"].boolValue());
    EXPECT_FALSE(hearth()->runTest("QuitNotes", FNValue::dictionary({{"quit", "YES"}, {"CheckForLeaks", "YES"}})));
    EXPECT_TRUE(context().executionContextForApplication(*notes)["checkForLeaks"].boolValue());
    EXPECT_FALSE(hearth()->runTest("QuitNotes", FNValue::dictionary({{"quit", "YES"}})));
    EXPECT_FALSE(context().executionContextForApplication(*notes)["checkForLeaks"].boolValue());
}

// A hidden application launched in the background gets the whole display; others the layout's frame.
TEST_F(HTApplicationSceneDataTest, HiddenBackgroundLaunchCoversTheDisplay)
{
    auto setup = entity("com.varnel.mauvelsteward");
    context().setBackground(true);
    auto settings = context().sceneSettingsForApplication(*setup);
    EXPECT_TRUE(settings->isBackgrounded());
    EXPECT_EQ(settings->level(), 1.0);
    const FNRect bounds = SHDisplayManager::mainDisplay()->referenceBounds();
    ASSERT_GT(bounds.size.width, 0);
    EXPECT_EQ(settings->frame().size.width, bounds.size.width);
    EXPECT_EQ(settings->frame().size.height, bounds.size.height);
    EXPECT_EQ(context().sceneIdentifierForApplication(*setup), "com.varnel.mauvelsteward");
}

// How many applications' scenes the host lets follow the device's own orientation events, and
// how many it turns itself: only an application that fills the main display alone follows them,
// never one that can share it in split screen.
std::pair<std::size_t, std::size_t> scenesFollowingAndTurned(HTWorkspaceApplicationTransitionContext& context)
{
    std::size_t following = 0, turned = 0;
    for (const auto& application : HTApplicationController::sharedInstance()->allApplications()) {
        const bool follows =
            context.sceneSettingsForApplication(*HTWorkspaceApplication::entityForApplication(application))->deviceOrientationEventsEnabled();
        EXPECT_EQ(follows, application->mainSceneWantsFullscreen()) << application->bundleIdentifier();
        ++(follows ? following : turned);
    }
    return {following, turned};
}

TEST_F(HTApplicationSceneDataTest, OnThePhoneEverySceneFollowsTheDevice)
{
    const auto [following, turned] = scenesFollowingAndTurned(context());
    EXPECT_GT(following, 0u);
    EXPECT_EQ(turned, 0u);
}

class HTTabletSceneDataTest : public HTShellTestCase {
protected:
    HTTabletSceneDataTest() : HTShellTestCase("demo-tablet") {}
};

TEST_F(HTTabletSceneDataTest, SplitScreenScenesAreTurnedByTheShell)
{
    boot();
    auto request = HTMainWorkspace::sharedInstance()->createRequestWithOptions(0);
    const auto [following, turned] = scenesFollowingAndTurned(*request->applicationContext());
    EXPECT_GT(turned, 0u);
}

} // namespace

namespace {

// Finalizing turns the activation URL into one open-URL action and a continued activity into the
// toolkit's own action, marking the activation as a carryover.
TEST_F(HTApplicationSceneDataTest, FinalizedActions)
{
    auto notes = entity("com.varnel.notes");
    notes->setObjectForActivationSetting(FNValue("notes:one"), HTActivationSettingUrl);
    notes->setActions({std::make_shared<PWOpenURLAction>("notes:one"), std::make_shared<PWOpenURLAction>("notes:two"),
                       std::make_shared<HTActivityContinuationAction>("id", "type", nullptr, 0)});
    context().setEntityForLayoutRole(notes, HTLayoutRolePrimary);
    request->finalize();
    const auto& actions = notes->actions();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<PWOpenURLAction>(actions[0])->url(), "notes:one");
    EXPECT_EQ(std::dynamic_pointer_cast<PWOpenURLAction>(actions[1])->url(), "notes:two");
    EXPECT_FALSE(std::dynamic_pointer_cast<HTActivityContinuationAction>(actions[2]));
    EXPECT_EQ(actions[2]->settings(), FNValue::dictionary({{"1", "id"}, {"2", "type"}}));
    EXPECT_TRUE(notes->boolForActivationSetting(HTActivationSettingFromCarryover));
}

} // namespace

namespace {

// The scene's transition context carries the launch payload, the keyboard wish and the launch time.
TEST_F(HTApplicationSceneDataTest, SceneTransitionContext)
{
    auto notes = entity("com.varnel.notes");
    notes->setObjectForActivationSetting(FNValue("notes:one"), HTActivationSettingUrl);
    notes->setObjectForActivationSetting(FNValue("com.varnel.Mailer"), HTActivationSettingOriginatingURLBundleIdentifier);
    notes->setObjectForActivationSetting(FNValue::dictionary({{"extra", 1}}), HTActivationSettingLaunchOptions);
    notes->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCommandTab);
    notes->setObjectForActivationSetting(FNValue(12.5), HTActivationSettingUserLaunchEventTime);
    auto transition = context().sceneTransitionContextForApplication(*notes);
    EXPECT_EQ(transition->payload(), FNValue::dictionary({{PWApplicationLaunchOptionsURLKey, "notes:one"},
                                                          {PWApplicationLaunchOptionsSourceApplicationKey, "com.varnel.Mailer"},
                                                          {"extra", 1}}));
    EXPECT_TRUE(transition->shouldTakeKeyboardFocus());
    EXPECT_EQ(transition->userLaunchEventTime(), 12.5);
    EXPECT_TRUE(context().sceneTransitionContextForApplication(*entity("com.varnel.Maps"))->payload().isNull());
}

} // namespace
