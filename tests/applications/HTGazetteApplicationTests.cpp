#include "applications/HTActivationSettings.h"
#include "applications/HTGazetteApplication.h"
#include "applications/HTSMSApplication.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSMSDefaults.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

FNDate gazetteDate(std::int32_t day, double hours)
{
    return FNDate::withTimeIntervalSince1970(day * 86400.0 + hours * 3600.0);
}

struct GazettePush {
    std::int32_t day;
    double hours;
    bool throttled;
    std::int32_t dayAfter;
    std::uint32_t countAfter;
};

// Runs the pushes in order against one state and checks each answer and the state after it.
void expectGazettePushes(std::uint32_t limit, std::int32_t day, std::uint32_t count, std::initializer_list<GazettePush> pushes)
{
    for (const GazettePush& push : pushes) {
        SCOPED_TRACE("push on day " + std::to_string(push.day) + " at " + std::to_string(push.hours) + " h");
        EXPECT_EQ(HTShouldThrottleContentNotification(gazetteDate(push.day, push.hours), &day, &count, limit), push.throttled);
        EXPECT_EQ(day, push.dayAfter);
        EXPECT_EQ(count, push.countAfter);
    }
}

} // namespace

// Limit 1 from an empty state: noon goes through, the afternoon is throttled, late evening is
// charged to the next day, which then throttles its own early morning and lets its evening through
// charged to the day after.
TEST(HTGazetteThrottleTest, OnePerDay)
{
    expectGazettePushes(1, 0, 0,
                        {{100, 12, false, 100, 1},
                         {100, 15, true, 100, 1},
                         {100, 21, false, 101, 1},
                         {101, 2, true, 101, 1},
                         {101, 22, false, 102, 1}});
}

// Early in a day an unused quota of the day before applies first; a stored day far ahead (the
// clock went back) counts as today, unused.
TEST(HTGazetteThrottleTest, YesterdayAndClockMovedBack)
{
    expectGazettePushes(1, 99, 0, {{100, 2, false, 99, 1}, {100, 3, false, 100, 1}});
    expectGazettePushes(1, 200, 5, {{100, 12, false, 100, 1}});
}

// A limit of 0 throttles every push, late in the day too.
TEST(HTGazetteThrottleTest, LimitZeroThrottles)
{
    expectGazettePushes(0, 0, 0, {{100, 12, true, 0, 0}, {100, 22, true, 0, 0}, {101, 1, true, 0, 0}});
}

// The messages application, not running, launches with the single-conversation picture for one
// unread conversation and the list for more; composing a new message leaves the base choice.
TEST(HTSMSApplicationTest, LaunchImageFollowsUnreadState)
{
    FNTemporaryDevice device;
    auto messages = HTDefaults::externalDefaults()->smsDefaults();
    auto app = std::make_shared<HTSMSApplication>(kHTMessagesApplicationBundleIdentifier, "");
    app->setObjectForActivationSetting(FNValue("Base"), HTActivationSettingLaunchImageName);
    const auto launchImage = [&app] { return app->objectForActivationSetting(HTActivationSettingLaunchImageName).stringValue(); };

    EXPECT_EQ(launchImage(), "Base");
    messages->setValueForProperty(FNValue(std::int64_t(1)), "msgChatUnreadConversationCount");
    EXPECT_EQ(launchImage(), "Default-sms");
    messages->setValueForProperty(FNValue(std::int64_t(3)), "msgChatUnreadConversationCount");
    EXPECT_EQ(launchImage(), "Default");
    messages->setValueForProperty(FNValue(true), "composingNewMessage");
    EXPECT_EQ(launchImage(), "Base");
    messages->setValueForProperty(FNValue(false), "composingNewMessage");
    messages->setValueForProperty(FNValue(std::int64_t(0)), "msgChatUnreadConversationCount");
    messages->setValueForProperty(FNValue("group-7"), "suspendedGroupId");
    EXPECT_EQ(launchImage(), "Default-sms");
    EXPECT_EQ(app->objectForActivationSetting(HTActivationSettingUrl).isNull(), true);
    messages->setValueForProperty(FNValue(), "suspendedGroupId");
}
