#include "toolkit/PWKeyboard.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down the keyboard's public notices, with the slide's duration each carries.
class PWKeyboardNoticesTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {PWKeyboardWillShowNotification, PWKeyboardDidShowNotification, PWKeyboardWillHideNotification,
                                 PWKeyboardDidHideNotification}) {
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const std::shared_ptr<FNNotification>& notification) {
                    notices_.push_back(FNFormat("%s %g", name, notification->userInfo()[PWKeyboardAnimationDurationUserInfoKey].doubleValue()));
                }));
        }
    }
    void TearDown() override
    {
        for (const auto& observation : observations_)
            observation->invalidate();
    }

    FNVirtualClockScope clock_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::string> notices_;
};

} // namespace

// Ordered in, the keyboard says it will show as its slide starts and did once the slide is over;
// a skipped slide says both at once. Ordering it the way it already is says nothing.
TEST_F(PWKeyboardNoticesTest, ChangesAreAnnouncedAroundTheSlide)
{
    PWKeyboardOrderInAutomatic();
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillShowNotification 0.25"}));
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    EXPECT_EQ(notices_.size(), 1u);
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    EXPECT_EQ(notices_.back(), "PWKeyboardDidShowNotification 0.25");

    notices_.clear();
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_TRUE(notices_.empty()) << "already in";

    PWKeyboardOrderOutAutomaticSkippingAnimation();
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillHideNotification 0", "PWKeyboardDidHideNotification 0"}));
}

// A slide cut short by an order the same way still ends with its did notice (once); one cut
// short by the opposite order never says it did, and the opposite slide speaks for itself.
TEST_F(PWKeyboardNoticesTest, InterruptedSlidesEndWithTheRightNotice)
{
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    PWKeyboardOrderInAutomaticSkippingAnimation();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillShowNotification 0.25", "PWKeyboardDidShowNotification 0"}));

    notices_.clear();
    PWKeyboardOrderOutAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillHideNotification 0.25", "PWKeyboardWillShowNotification 0.25",
                                                  "PWKeyboardDidShowNotification 0.25"}));
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
}
