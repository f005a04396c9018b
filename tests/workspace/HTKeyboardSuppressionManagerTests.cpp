#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTKeyboardSuppressionManager.h"

namespace {


// Keyboard suppression over the scene of an application in front of the unlocked demo phone.
class HTKeyboardSuppressionManagerTest : public HTUnlockedShellTestCase {
protected:
    bool suppressed() const
    {
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
        return scene && scene->settings()->deactivationReasonsContainReason(8);
    }
    std::shared_ptr<HTKeyboardSuppressionManager> manager = HTKeyboardSuppressionManager::sharedInstance();
};

// Starting twice with one reason keeps one assertion; one stop ends it.
TEST_F(HTKeyboardSuppressionManagerTest, OneReasonStartedTwiceStopsOnce)
{
    launch(kNotes);
    ASSERT_FALSE(suppressed());
    manager->startSuppressingKeyboardWithReasonPredicate("first", nullptr);
    manager->startSuppressingKeyboardWithReasonPredicate("first", nullptr);
    runUntilIdle();
    EXPECT_TRUE(suppressed());
    manager->stopSuppressingKeyboardWithReason("first");
    runUntilIdle();
    EXPECT_FALSE(suppressed());
    EXPECT_FALSE(manager->isSuppressingKeyboardForReason("first"));
}

// Reasons are independent: the keyboard stays hidden while the other still holds; stopping a
// reason never started changes nothing.
TEST_F(HTKeyboardSuppressionManagerTest, ReasonsAreIndependent)
{
    launch(kNotes);
    manager->startSuppressingKeyboardWithReasonPredicate("first", nullptr);
    manager->startSuppressingKeyboardWithReasonPredicate("second", nullptr);
    manager->stopSuppressingKeyboardWithReason("never");
    manager->stopSuppressingKeyboardWithReason("first");
    runUntilIdle();
    EXPECT_TRUE(suppressed());
    EXPECT_NE(manager->description().find("suppression reasons: {second"), std::string::npos);
    manager->stopSuppressingKeyboardWithReason("second");
    runUntilIdle();
    EXPECT_FALSE(suppressed());
}

// A predicate that takes no scene suppresses nothing.
TEST_F(HTKeyboardSuppressionManagerTest, PredicateChoosesTheScenes)
{
    launch(kNotes);
    manager->startSuppressingKeyboardWithReasonPredicate("none", [](const auto&) { return false; });
    runUntilIdle();
    EXPECT_FALSE(suppressed());
    manager->stopSuppressingKeyboardWithReason("none");
}

} // namespace
