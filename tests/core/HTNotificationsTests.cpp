#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Notes the names of the notifications it observes, in order.
class HTNotificationsTest : public testing::Test {
protected:
    void observe(const char* name)
    {
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& notification) {
                EXPECT_EQ(notification->object(), nullptr);
                posted_.push_back(notification->name() + (HTIsSignificantAnimationInProgress() ? " (running)" : ""));
            }));
    }

    std::vector<std::string> posted_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

} // namespace

// Overlapping animations post the begin notification for the first and the end notification
// after the last, with the count already changed when observers hear it.
TEST_F(HTNotificationsTest, SignificantAnimationCounter)
{
    observe(HTSignificantAnimationWillBeginNotification);
    observe(HTSignificantAnimationDidEndNotification);
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
    HTNoteSignificantAnimationWillBegin();
    HTNoteSignificantAnimationWillBegin();
    EXPECT_EQ(posted_, std::vector<std::string>{"HTSignificantAnimationWillBeginNotification (running)"});
    HTNoteSignificantAnimationDidEnd();
    EXPECT_TRUE(HTIsSignificantAnimationInProgress());
    EXPECT_EQ(posted_.size(), 1u);
    HTNoteSignificantAnimationDidEnd();
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
    EXPECT_EQ(posted_, (std::vector<std::string>{"HTSignificantAnimationWillBeginNotification (running)",
                                                 "HTSignificantAnimationDidEndNotification"}));
}

// An end without a begin is a programming error naming the function, its module and the rule,
// and it posts nothing.
TEST_F(HTNotificationsTest, EndWithoutBeginAsserts)
{
    FNLogCapture log;
    observe(HTSignificantAnimationDidEndNotification);
    try {
        HTNoteSignificantAnimationDidEnd();
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_THAT(exception.what(), testing::AllOf(testing::HasSubstr("HTNoteSignificantAnimationDidEnd"),
                                                     testing::HasSubstr("HTNotifications"),
                                                     testing::HasSubstr("__SignificantAnimationCount != 0")));
    }
    EXPECT_TRUE(posted_.empty());
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
}

// The search view's two notifications carry their names and nothing else.
TEST_F(HTNotificationsTest, LumenNotifications)
{
    observe(HTLumenWillAppearNotification);
    observe(HTLumenWillDismissNotification);
    HTPostLumenWillAppear();
    HTPostLumenWillDismiss();
    EXPECT_EQ(posted_, (std::vector<std::string>{"HTLumenWillAppearNotification", "HTLumenWillDismissNotification"}));
}
