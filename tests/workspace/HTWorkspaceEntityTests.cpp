#include "support/HTDemoDevice.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTProcessSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"

#include <gtest/gtest.h>

namespace {

// The tablet, where applications may share the screen.
class HTWorkspaceEntityTest : public HTShellTestCase {
protected:
    HTWorkspaceEntityTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override { boot(); }
    std::shared_ptr<HTWorkspaceApplication> entity(const std::string& identifier) const
    {
        return HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));
    }
};

// An application that may share the screen supports the side role and both layout attributes;
// one that insists on the whole screen only the breadcrumb and primary roles.
TEST_F(HTWorkspaceEntityTest, ApplicationsThatMayShareTheScreen)
{
    auto notes = entity("com.varnel.notes");
    ASSERT_TRUE(notes->application()->isMosaicCapable());
    EXPECT_EQ(notes->supportedLayoutRoles(), 0xEu);
    EXPECT_EQ(notes->layoutAttributes(), 0x3u);
    auto puzzler = entity("com.example.puzzler");
    EXPECT_FALSE(puzzler->application()->isMosaicCapable());
    EXPECT_EQ(puzzler->supportedLayoutRoles(), 0x6u);
    EXPECT_EQ(puzzler->layoutAttributes(), 0u);
}

// A previous entity is a copy without the activation and process settings of the launch it
// came from; the entity itself keeps them.
TEST_F(HTWorkspaceEntityTest, PreviousEntitiesDropTheirLaunchSettings)
{
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    application->setObjectForProcessSetting(FNValue::array({"-v"}), HTProcessSettingArguments);
    auto notes = entity("com.varnel.notes");
    notes->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    ASSERT_NE(notes->processSettings(), nullptr);
    ASSERT_FALSE(notes->processSettings()->isEmpty());
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setPreviousEntityForLayoutRole(notes, HTLayoutRolePrimary);
    auto previous = std::dynamic_pointer_cast<HTWorkspaceApplication>(context->previousEntityForLayoutRole(HTLayoutRolePrimary));
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous, notes);
    EXPECT_TRUE(!previous->processSettings() || previous->processSettings()->isEmpty());
    EXPECT_FALSE(previous->boolForActivationSetting(HTActivationSettingSuspended));
    EXPECT_FALSE(notes->processSettings()->isEmpty());
}

// Other displays are portrait only: the main display's wish is not theirs, and landscape there is refused.
TEST_F(HTWorkspaceEntityTest, OtherDisplaysArePortraitOnly)
{
    auto notes = entity("com.varnel.notes");
    auto external = std::make_shared<SHSDisplay>(SHSDisplayTypeExternal, 7);
    notes->setPreferredInterfaceOrientationOnDisplay(3, SHDisplayManager::mainDisplay());
    EXPECT_EQ(notes->preferredInterfaceOrientationOnDisplay(SHDisplayManager::mainDisplay()), 3);
    EXPECT_EQ(notes->preferredInterfaceOrientationOnDisplay(external), 1);
    notes->setPreferredInterfaceOrientationOnDisplay(1, external);
    EXPECT_THROW(notes->setPreferredInterfaceOrientationOnDisplay(3, external), FNInternalInconsistencyException);
}

// Alert entities name their alert object uniquely and tell its class.
TEST_F(HTWorkspaceEntityTest, AlertEntities)
{
    struct Special : HTAlert {};
    auto plain = HTWorkspaceAlert::entityForAlert(std::make_shared<HTAlert>());
    auto special = HTWorkspaceAlert::entityForAlert(std::make_shared<Special>());
    EXPECT_NE(plain->identifier(), HTWorkspaceAlert::entityForAlert(std::make_shared<HTAlert>())->identifier());
    EXPECT_TRUE(special->representsAlertOfClass<HTAlert>());
    EXPECT_FALSE(plain->representsAlertOfClass<Special>());
    EXPECT_TRUE(plain->isAlertEntity());
    EXPECT_EQ(HTWorkspaceAlert::entityForAlert(nullptr), nullptr);
}

// The phone, whose home screen never turns, with an application that runs in landscape only and
// names the landscape it launches in.
class HTWorkspaceLaunchOrientationTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        device_.write("/Applications/Easel.app/Info.plist",
                      "<plist version=\"1.0\"><dict><key>FCBundleIdentifier</key><string>com.example.easel</string>"
                      "<key>FCBundleDisplayName</key><string>Easel</string>"
                      "<key>PWSupportedInterfaceOrientations</key><array><string>PWInterfaceOrientationLandscapeRight</string>"
                      "<string>PWInterfaceOrientationLandscapeLeft</string></array>"
                      "<key>PWInterfaceOrientation</key><string>PWInterfaceOrientationLandscapeLeft</string></dict></plist>");
        HTUnlockedShellTestCase::SetUp();
    }
};

// A launch on the portrait phone gives the scene portrait when the application can stand in it,
// else the launch orientation of its bundle; an orientation the main scene does not support is
// never kept as the entity's wish.
TEST_F(HTWorkspaceLaunchOrientationTest, LaunchesTakeTheLaunchOrientation)
{
    struct Case {
        const char* identifier;
        int orientation;
    };
    for (const Case& c : {Case{kNotes, 1}, Case{"com.example.easel", 4}}) {
        SCOPED_TRACE(c.identifier);
        auto entity = HTWorkspaceApplication::entityForApplication(app(c.identifier));
        entity->setPreferredInterfaceOrientationOnDisplay(1, SHDisplayManager::mainDisplay());
        EXPECT_EQ(entity->preferredInterfaceOrientationOnDisplay(SHDisplayManager::mainDisplay()), c.orientation);
        launch(c.identifier);
        auto scene = app(c.identifier)->mainScene();
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->settings()->interfaceOrientation(), c.orientation);
    }
}

} // namespace
