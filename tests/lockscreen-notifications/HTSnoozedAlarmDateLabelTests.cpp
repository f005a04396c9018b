#include "groundwork/GWDateFormatterCache.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "lockscreen-notifications/HTSnoozedAlarmDateLabel.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class CountingDelegate : public FNObject, public HTDateLabelDelegate {
public:
    void dateLabelDidChange(const std::shared_ptr<PWLabel>&) override { ++changes; }
    int changes = 0;
};

class HTSnoozedAlarmDateLabelTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
};

} // namespace

// A snooze due in five minutes counts down once a second, telling its delegate each time; a new
// end date restarts the count; after reuse it counts no more and tells nobody.
TEST_F(HTSnoozedAlarmDateLabelTest, CountsDownEverySecond)
{
    auto label = std::make_shared<HTSnoozedAlarmDateLabel>();
    auto delegate = std::make_shared<CountingDelegate>();
    label->setDelegate(delegate);
    label->setEndDateWithTimeZone(FNDate::now().dateByAddingTimeInterval(300));
    EXPECT_EQ(label->text(), "5:00 remaining");
    EXPECT_EQ(delegate->changes, 1);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(label->text(), "4:59 remaining");
    advance(59);
    runUntilIdle();
    EXPECT_EQ(label->text(), "4:00 remaining");
    EXPECT_EQ(delegate->changes, 61);

    label->setEndDateWithTimeZone(FNDate::now().dateByAddingTimeInterval(90.5));
    EXPECT_EQ(label->text(), "1:31 remaining");
    advance(1);
    runUntilIdle();
    EXPECT_EQ(label->text(), "1:30 remaining");

    label->prepareForReuse();
    const int told = delegate->changes;
    advance(5);
    runUntilIdle();
    EXPECT_FALSE(label->isCounting());
    EXPECT_EQ(label->text(), "1:30 remaining");
    EXPECT_EQ(delegate->changes, told);
}

// Durations as minutes and seconds; an ended snooze and nonsense read as over.
TEST_F(HTSnoozedAlarmDateLabelTest, SnoozeDurations)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{540, "9:00"}, {545.2, "9:06"}, {0.4, "0:01"}, {0, "0:00"}, {-30, "0:00"},
                          {std::numeric_limits<double>::quiet_NaN(), "0:00"}, {3600, "60:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(GWDateFormatterCache::sharedInstance()->formatAlarmSnoozeDuration(c.seconds), c.text) << c.seconds;
}
