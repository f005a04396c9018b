#include "support/HTShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSceneSettings.h"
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

} // namespace
