#include "device/HTDateTimeController.h"

#include "foundation/FNClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records each override change with the date it replaced.
class HTRecordingDateTimeObserver : public HTDateTimeOverrideObserver {
public:
    void controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                 const std::optional<FNDate>& previous) override
    {
        changes.push_back({previous, controller.overrideDate()});
    }
    std::vector<std::pair<std::optional<FNDate>, std::optional<FNDate>>> changes;
};

} // namespace

// The current date is the clock's unless an override pins it; observers hear only of real changes,
// with the date that was replaced, and a dead observer is dropped.
TEST(HTDateTimeController, OverrideDateAndObservers)
{
    FNVirtualClockScope clock;
    const FNDate real = FNDate::withTimeIntervalSince1970(1798761600.0);
    const FNDate pinned = FNDate::withTimeIntervalSince1970(1800000000.0);
    clock.clock().setNow(real);
    auto controller = HTDateTimeController::sharedInstance();
    auto observer = std::make_shared<HTRecordingDateTimeObserver>();
    controller->addObserver(observer);
    EXPECT_EQ(controller->currentDate(), real);

    controller->setOverrideDate(pinned);
    controller->setOverrideDate(pinned);
    EXPECT_EQ(controller->currentDate(), pinned);
    controller->setOverrideDate(std::nullopt);
    controller->setOverrideDate(std::nullopt);
    EXPECT_EQ(controller->currentDate(), real);
    using Change = std::pair<std::optional<FNDate>, std::optional<FNDate>>;
    EXPECT_EQ(observer->changes, (std::vector<Change>{{std::nullopt, pinned}, {pinned, std::nullopt}}));

    observer.reset();
    controller->setOverrideDate(pinned); // no observer left to tell
    controller->setOverrideDate(std::nullopt);
}
