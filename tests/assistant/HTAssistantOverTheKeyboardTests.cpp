#include "assistant/HTAssistantController.h"
#include "homescreen/HTHomeScreenAtRestTestCase.h"
#include "homescreen/root/HTSearchViewController.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "toolkit/PWKeyboard.h"

#include <gtest/gtest.h>

namespace {

// The phone's home screen with search pulled down by a finger, its field editing.
class HTAssistantOverTheKeyboardTest : public HTHomeScreenAtRestTestCase {};

} // namespace

// Holding the home button with the keyboard up puts the keyboard away before the assistant comes
// over it. The keyboard stayed up under the assistant.
TEST_F(HTAssistantOverTheKeyboardTest, TheKeyboardGoesAsTheAssistantComes)
{
    fingers_.liftTouch(pullDown(120));
    settle();
    ASSERT_TRUE(HTSearchViewController::isVisible());
    ASSERT_TRUE(PWKeyboardIsOrderedIn());
    HTHoldHomeButtonForAssistant();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen));
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
    EXPECT_GT(PWKeyboardLastOrderDuration(), 0) << "it slides away";
    EXPECT_TRUE(HTRenderScreenToTestImage("assistant-over-the-put-away-keyboard", 1));
}
