#include "animations/HTUIBootToLoginWindowAnimationController.h"
#include "core/HTSecureWindow.h"
#include "foundation/FNPropertyListSerialization.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "workspace/HTAppsToAlertWorkspaceTransaction.h"

#include <gtest/gtest.h>

namespace {

// The transitions of a workspace transaction and its children, depth first.
std::shared_ptr<HTUIBootToLoginWindowAnimationController> bootToLoginAnimationIn(const std::shared_ptr<GWTransaction>& transaction)
{
    if (!transaction)
        return nullptr;
    if (auto found = std::dynamic_pointer_cast<HTUIBootToLoginWindowAnimationController>(transaction))
        return found;
    for (const auto& child : transaction->childTransactions())
        if (auto found = bootToLoginAnimationIn(child))
            return found;
    return nullptr;
}

// A shared device started again in its login session, after a logout left its overlay frozen.
class HTBootToLoginWindowTest : public HTShellTestCase {
protected:
    HTBootToLoginWindowTest() : HTShellTestCase("demo-tablet")
    {
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        plist->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"LoginSession", true}}));
        writePlist("/device.plist", *plist);
    }
    static std::shared_ptr<KLSDisplaySimulation> display() { return KLSServerSimulation::sharedInstance()->display(); }
};

} // namespace

// The overlay fades over black for 0.5 s, the black for 0.5 s more; at the end no overlay is
// left, one shown meanwhile included.
TEST_F(HTBootToLoginWindowTest, TheFrozenOverlayFadesOverBlack)
{
    auto overlay = display()->showRenderOverlay("logout", "main");
    overlay->freeze();
    bootIntoFirstTransition();
    auto animation = bootToLoginAnimationIn(HTMainWorkspace::sharedInstance()->currentTransaction());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->persistentSnapshotOverlay(), overlay);
    EXPECT_TRUE(overlay->isDismissed());
    EXPECT_DOUBLE_EQ(overlay->dismissalDuration(), 0.5);
    auto container = animation->containerView();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->backgroundColor(), nullptr);
    EXPECT_NE(container->backgroundColor()->description().find("white 0 alpha 1"), std::string::npos);
    display()->showRenderOverlay("later", "main");

    advance(0.45);
    EXPECT_FALSE(animation->isComplete());
    EXPECT_NE(container->backgroundColor(), nullptr);
    advance(0.6);
    runUntilIdle();
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(container->backgroundColor(), nullptr);
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    // Every instance animates in the same window, above the lock screen and deaf to touches.
    auto window = HTUIBootToLoginWindowAnimationController::sharedTransitionWindow();
    EXPECT_EQ(window, HTUIBootToLoginWindowAnimationController::sharedTransitionWindow());
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 1);
    EXPECT_FALSE(window->isUserInteractionEnabled());
}

// Without an overlay the login session boots as any other: the fade has nothing to take over.
TEST_F(HTBootToLoginWindowTest, NoOverlayNoFade)
{
    bootIntoFirstTransition();
    EXPECT_EQ(bootToLoginAnimationIn(HTMainWorkspace::sharedInstance()->currentTransaction()), nullptr);
}
