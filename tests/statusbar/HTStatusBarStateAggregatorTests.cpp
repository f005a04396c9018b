#include "HTStatusBarTestSupport.h"

#include "device/HTDateTimeController.h"
#include "device/HTThermalController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNNotificationCenter.h"
#include "core/HTNotifications.h"

#include <cstring>

namespace {

class HTStatusBarStateAggregatorTest : public HTStatusBarTestCase {};

} // namespace

// The first observer makes the aggregator build and post the whole record once: every item
// visited as changed, the non-item data, one finish.
TEST_F(HTStatusBarStateAggregatorTest, FirstObserverGetsTheWholeRecordOnce)
{
    auto observer = std::make_shared<HTRecordingPostingObserver>();
    aggregator()->addPostingObserver(observer);
    EXPECT_EQ(observer->count("start"), 1u);
    EXPECT_EQ(observer->count("finish"), 1u);
    for (int item = 0; item < kHTStatusBarItemCount; ++item)
        EXPECT_EQ(std::count(observer->events.begin(), observer->events.end(), FNFormat("visit %i YES", item)), 1)
            << item;
    EXPECT_EQ(observer->last.itemIsEnabled[kHTStatusBarItemTime], 1);
    EXPECT_EQ(observer->last.itemIsEnabled[kHTStatusBarItemBattery], 1);
    // The time sits at byte 29; padding and unused bits stay zero.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&observer->last);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 29)), std::string(observer->last.timeString));
    for (int offset : {93, 94, 95, 1702, 1703, 1970, 1971, 2589, 2590, 2591})
        EXPECT_EQ(bytes[offset], 0) << offset;
    EXPECT_EQ(bytes[1712] & 0xF8, 0);
    EXPECT_EQ(bytes[1969] & 0xE0, 0);
    EXPECT_EQ(bytes[1976] & 0xFC, 0);
}

// Two refreshes in one block reach each observer as one start, two visits and one finish; the
// same refreshes outside a block are two whole posts.
TEST_F(HTStatusBarStateAggregatorTest, OneBlockOnePost)
{
    auto first = observe();
    auto second = observe();
    first->events.clear();
    aggregator()->beginCoalescentBlock();
    aggregator()->setAlarmEnabled(true);
    HTThermalController::sharedInstance()->_thermalDidReport(3, false);
    EXPECT_TRUE(second->events == std::vector<std::string>{"start"});
    aggregator()->endCoalescentBlock();
    const std::vector<std::string> expected = {"start", "visit 14 YES", "visit 27 YES", "finish 0"};
    EXPECT_EQ(first->events, expected);
    EXPECT_EQ(second->events, expected);

    first->events.clear();
    aggregator()->setAlarmEnabled(false);
    aggregator()->updateStatusBarItem(kHTStatusBarItemAlarm);
    EXPECT_EQ(first->events, (std::vector<std::string>{"start", "visit 14 YES", "finish 0", "start", "visit 14 NO",
                                                       "finish 0"}));
}

// An observer added after the first post is caught up alone: 29 changed visits, the non-item
// call, and a finish only when no block is open (else it finishes with everyone).
TEST_F(HTStatusBarStateAggregatorTest, LateObserverIsCaughtUp)
{
    auto early = observe();
    for (bool blockOpen : {false, true}) {
        early->events.clear();
        auto late = std::make_shared<HTRecordingPostingObserver>();
        if (blockOpen)
            aggregator()->beginCoalescentBlock();
        aggregator()->addPostingObserver(late);
        EXPECT_EQ(late->count("start"), 1u);
        EXPECT_EQ(late->count("visit"), 29u);
        EXPECT_EQ(late->count("non-item"), 1u);
        EXPECT_EQ(late->count("finish"), blockOpen ? 0u : 1u);
        if (blockOpen) {
            aggregator()->endCoalescentBlock();
            EXPECT_EQ(late->count("finish"), 1u);
            EXPECT_EQ(early->count("finish"), 1u);
        } else {
            EXPECT_TRUE(early->events.empty());
        }
    }
}

// Opening or closing a block, or adding or removing an observer, from inside a post is a
// programming error; so is a close without an open. The aggregator goes on working afterwards.
TEST_F(HTStatusBarStateAggregatorTest, CallsFromInsideAPostAssert)
{
    auto observer = observe();
    auto other = std::make_shared<HTRecordingPostingObserver>();
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"beginCoalescentBlock", [&] { aggregator()->beginCoalescentBlock(); }},
        {"endCoalescentBlock", [&] { aggregator()->endCoalescentBlock(); }},
        {"addPostingObserver:", [&] { aggregator()->addPostingObserver(other); }},
        {"removePostingObserver:", [&] { aggregator()->removePostingObserver(observer); }},
    };
    for (const auto& c : cases) {
        observer->onFinish = c.call;
        try {
            aggregator()->setAlarmEnabled(true);
            ADD_FAILURE() << c.name;
        } catch (const FNInternalInconsistencyException& error) {
            EXPECT_NE(std::string(error.what()).find("are not allowed from within observer notifications"),
                      std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos);
        }
        observer->onFinish = nullptr;
        aggregator()->setAlarmEnabled(false);
    }
    EXPECT_THROW(aggregator()->endCoalescentBlock(), FNInternalInconsistencyException);
    observer->events.clear();
    aggregator()->setAlarmEnabled(true);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"start", "visit 14 YES", "finish 0"}));
}

// Items without a refresh only log, and change nothing in the record.
TEST_F(HTStatusBarStateAggregatorTest, UnknownItemsOnlyLog)
{
    auto observer = observe();
    const HTStatusBarData before = aggregator()->_statusBarData();
    for (int item : {7, 16, 23, 29, -1}) {
        log_.clear();
        observer->events.clear();
        aggregator()->updateStatusBarItem(item);
        EXPECT_EQ(log_.countContaining(FNFormat(
                      "*** -[HTStatusBarStateAggregator updateStatusBarItem:] cannot update unknown status bar item (%i)", item)),
                  1u);
        EXPECT_EQ(observer->events, (std::vector<std::string>{"start", "finish 0"}));
    }
    EXPECT_EQ(std::memcmp(&before, &aggregator()->_statusBarData(), sizeof before), 0);
}

// Requests are counted: two ups and one down keep the recording overrides on, the second down
// ends them, a down at zero changes nothing.
TEST_F(HTStatusBarStateAggregatorTest, RecordingOverridesAreCounted)
{
    auto observer = observe();
    auto shows = [&] { return std::string(aggregator()->_statusBarData().timeString); };
    setTimeZone("Asia/Tokyo");
    clock_.clock().setNow(FNDate::withTimeIntervalSince1970(1798761600.0 + 3600 * 3 + 60 * 7));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSignificantTimeChangedNotification);
    const std::string live = shows();
    EXPECT_NE(live.find("12:07"), std::string::npos) << live;
    aggregator()->setShowsOverridesForRecording(true);
    aggregator()->setShowsOverridesForRecording(true);
    aggregator()->setShowsOverridesForRecording(false);
    EXPECT_NE(shows().find("10:30"), std::string::npos) << shows();
    aggregator()->setShowsOverridesForRecording(false);
    EXPECT_EQ(shows(), live);
    observer->events.clear();
    aggregator()->setShowsOverridesForRecording(false);
    EXPECT_TRUE(observer->events.empty());
}

// The time follows the minute on the clock; an override date freezes it; clearing the override
// lets it run again.
TEST_F(HTStatusBarStateAggregatorTest, TimeFollowsTheMinute)
{
    setTimeZone("GMT");
    clock_.clock().setNow(FNDate::withTimeIntervalSince1970(1798761600.0 + 9 * 3600 + 59 * 60 + 58));
    auto observer = observe();
    auto shows = [&] { return std::string(observer->last.timeString); };
    EXPECT_EQ(shows(), "9:59\u202fAM");
    advance(1);
    EXPECT_EQ(shows(), "9:59\u202fAM");
    advance(1.5);
    EXPECT_EQ(shows(), "10:00\u202fAM");
    advance(60);
    EXPECT_EQ(shows(), "10:01\u202fAM");

    HTDateTimeController::sharedInstance()->setOverrideDate(FNDate::withTimeIntervalSince1970(1798761600.0 + 8 * 3600));
    EXPECT_EQ(shows(), "8:00\u202fAM");
    advance(600);
    EXPECT_EQ(shows(), "8:00\u202fAM");
    HTDateTimeController::sharedInstance()->setOverrideDate(std::nullopt);
    EXPECT_EQ(shows(), "10:11\u202fAM");
    advance(60);
    EXPECT_EQ(shows(), "10:12\u202fAM");
}
