/*
 * Checks how notices are read from a bundle's info dictionary. infoWith and entry build the input,
 * noticesInInfoDictionary turns it into a vector, and the tests compare that vector and the
 * captured log lines with what they expect. The first test covers sound entries, the second covers
 * malformed entries, a list of the wrong type and the bounds on count and text length.
 */
#include "foundation/FNLog.h"
#include "stagehand/SHSimulatedApplicationNotifications.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Notices = SHSimulatedApplicationNotifications;

// Takes any value for the list, not just an array, so that a test can also pass text where the
// list belongs.
FNValue infoWith(FNValue entries)
{
    return FNValue::dictionary({{Notices::kInfoKey, std::move(entries)}});
}

// Both arguments are FNValue so that a case can put the wrong type under either key. The optional
// title, subtitle and alarm keys are added afterwards through mutableDictionary.
FNValue entry(FNValue after, FNValue message)
{
    return FNValue::dictionary({{Notices::kAfterKey, std::move(after)}, {Notices::kMessageKey, std::move(message)}});
}

// Sound entries are taken in order with their texts; a bundle without the key posts nothing.
TEST(SHSimulatedApplicationNotificationsTest, ReadsTheEntriesOfTheBundle)
{
    auto reminder = entry(FNValue(60.0), FNValue("Room 4"));
    reminder.mutableDictionary()[Notices::kTitleKey] = FNValue("Design review");
    reminder.mutableDictionary()[Notices::kSubtitleKey] = FNValue("In 15 minutes");
    // The moment is a whole number here and 60.0 above; both kinds must be accepted for two
    // notices to come back.
    auto alarm = entry(FNValue(240), FNValue("Alarm"));
    alarm.mutableDictionary()[Notices::kAlarmKey] = FNValue(true);
    const auto notices = Notices::noticesInInfoDictionary("com.varnel.calendar", infoWith(FNValue::array({reminder, alarm})));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].bundleIdentifier, "com.varnel.calendar");
    EXPECT_DOUBLE_EQ(notices[0].after, 60);
    EXPECT_EQ(notices[0].title, "Design review");
    EXPECT_EQ(notices[0].subtitle, std::optional<std::string>("In 15 minutes"));
    EXPECT_EQ(notices[0].message, "Room 4");
    // The reminder has no alarm key, so this pins the default for a missing flag.
    EXPECT_FALSE(notices[0].alarm);
    EXPECT_TRUE(notices[1].alarm);
    EXPECT_TRUE(Notices::noticesInInfoDictionary("com.varnel.notes", FNValue::dictionary()).empty());
}

// A hand-edited bundle cannot make the simulation misbehave: each unsound entry is skipped with
// a line, the rest still post, the count and the texts stay bounded.
TEST(SHSimulatedApplicationNotificationsTest, SkipsUnsoundEntriesAndBoundsTheRest)
{
    struct Case {
        const char* what;
        FNValue entry;
    };
    // Moment and message are sound here and in alarmed, which leaves the wrongly typed optional
    // key as the only reason to skip the entry.
    auto titled = entry(FNValue(5), FNValue("text"));
    titled.mutableDictionary()[Notices::kTitleKey] = FNValue(42);
    auto alarmed = entry(FNValue(5), FNValue("text"));
    alarmed.mutableDictionary()[Notices::kAlarmKey] = FNValue("yes");
    // Each case breaks one thing. NaN needs its own case because it compares false with every
    // number: a test such as after < 0 || after > kLatestAfter would let it through.
    const std::vector<Case> cases = {
        {"not a dictionary", FNValue("soon")},
        {"no moment", FNValue::dictionary({{Notices::kMessageKey, FNValue("text")}})},
        {"a moment that is text", entry(FNValue("20"), FNValue("text"))},
        {"a moment in the past", entry(FNValue(-1.0), FNValue("text"))},
        {"a moment past a day", entry(FNValue(Notices::kLatestAfter + 1), FNValue("text"))},
        {"a moment that is no number", entry(FNValue(std::nan("")), FNValue("text"))},
        {"no message", FNValue::dictionary({{Notices::kAfterKey, FNValue(5)}})},
        {"a title that is a number", titled},
        {"an alarm flag that is text", alarmed},
    };
    for (const auto& tested : cases) {
        FNLogCapture log;
        // The unsound entry comes first, so getting "kept" back shows that reading goes on after a
        // skip. The log counts entries from 1, so index 0 is reported as entry 1.
        const auto notices = Notices::noticesInInfoDictionary("com.example.app", infoWith(FNValue::array({tested.entry, entry(FNValue(1), FNValue("kept"))})));
        ASSERT_EQ(notices.size(), 1u) << tested.what;
        EXPECT_EQ(notices[0].message, "kept") << tested.what;
        EXPECT_TRUE(log.contains("Simulated notifications of com.example.app: entry 1 is not a notification; skipped")) << tested.what;
    }

    FNLogCapture log;
    EXPECT_TRUE(Notices::noticesInInfoDictionary("com.example.app", infoWith(FNValue("all of them"))).empty());
    EXPECT_TRUE(log.contains("Simulated notifications of com.example.app: the list is not an array; none posted"));

    // Twenty entries of 10000 characters exceed both bounds: 8 notices remain, and the long
    // message is cut to kMaximumTextLength instead of costing the entry its place. The expected
    // log line spells out the 8, so it has to agree with kMaximumPerApplication.
    FNValue many = FNValue::array();
    for (int index = 0; index < 20; ++index)
        many.mutableArray().push_back(entry(FNValue(index), FNValue(std::string(10000, 'x'))));
    const auto bounded = Notices::noticesInInfoDictionary("com.example.app", infoWith(many));
    EXPECT_EQ(bounded.size(), Notices::kMaximumPerApplication);
    EXPECT_EQ(bounded.front().message.size(), Notices::kMaximumTextLength);
    EXPECT_TRUE(log.contains("Simulated notifications of com.example.app: only the first 8 are posted"));
}

} // namespace
