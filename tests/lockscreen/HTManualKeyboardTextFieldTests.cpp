#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTManualKeyboardTextField.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWTextField.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HTManualKeyboardTextFieldTest : public HTShellTestCase {
protected:
    void SetUp() override { bootLocked(); }
    // Starts and stops editing in the field: whether the keyboard slid in and out (and for how
    // long) or came and went at once, and that automatic appearance is on again afterwards.
    static void expectKeyboardFollows(const std::shared_ptr<PWTextField>& field, double duration)
    {
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(PWKeyboardIsOrderedIn());
        EXPECT_DOUBLE_EQ(PWKeyboardLastOrderDuration(), duration);
        EXPECT_EQ(PWKeyboardIsAnimating(), duration > 0);
        EXPECT_TRUE(PWKeyboardIsAutomaticAppearanceEnabled());
        FNRunLoopTesting::advanceTimeForTesting(PWKeyboardOrderAnimationDuration);
        EXPECT_FALSE(PWKeyboardIsAnimating());
        ASSERT_TRUE(field->resignFirstResponder());
        EXPECT_FALSE(PWKeyboardIsOrderedIn());
        EXPECT_DOUBLE_EQ(PWKeyboardLastOrderDuration(), duration);
        EXPECT_TRUE(PWKeyboardIsAutomaticAppearanceEnabled());
        FNRunLoopTesting::advanceTimeForTesting(PWKeyboardOrderAnimationDuration);
    }
};

} // namespace

// While the interface is locked the field's keyboard comes and goes without its slide; unlocked,
// and for a plain field always, the keyboard slides.
TEST_F(HTManualKeyboardTextFieldTest, KeyboardSkipsItsSlideOnlyWhileLocked)
{
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    {
        SCOPED_TRACE("manual, locked");
        expectKeyboardFollows(std::make_shared<HTManualKeyboardTextField>(), 0);
    }
    {
        SCOPED_TRACE("plain, locked");
        expectKeyboardFollows(std::make_shared<PWTextField>(), PWKeyboardOrderAnimationDuration);
    }
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    {
        SCOPED_TRACE("manual, unlocked");
        expectKeyboardFollows(std::make_shared<HTManualKeyboardTextField>(), PWKeyboardOrderAnimationDuration);
    }
}

// With automatic appearance switched off by someone else, the field leaves the keyboard alone.
TEST_F(HTManualKeyboardTextFieldTest, NoAutomaticAppearanceLeavesTheKeyboardAlone)
{
    PWKeyboardDisableAutomaticAppearance();
    auto field = std::make_shared<HTManualKeyboardTextField>();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
    EXPECT_FALSE(PWKeyboardIsAutomaticAppearanceEnabled());
    ASSERT_TRUE(field->resignFirstResponder());
    PWKeyboardEnableAutomaticAppearance();
}
