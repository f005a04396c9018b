/*
 * Walks the shared backlight controller through one table of idle-timer reason changes, comparing
 * the whole set of held reasons after each step and the log at the end.
 */
#include "device/HTBacklightController.h"
#include "foundation/FNLog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Reasons are a set: repeats change nothing, an empty reason is ignored, each change is logged.
TEST(HTBacklightController, IdleTimerDisabledReasons)
{
    // Capture begins before the first change, since the log is searched only after the loop.
    FNLogCapture log;
    auto controller = HTBacklightController::sharedInstance();
    EXPECT_EQ(HTBacklightController::sharedInstanceIfExists(), controller);
    // Rows build on one another, so their order matters: the reason added twice in rows one and
    // two is gone after the single removal in row five, and removing an unheld one leaves the set
    // alone.
    const struct {
        bool disabled;
        const char* reason;
        std::set<std::string> reasons;
    } steps[] = {
        {true, "ShowingPrototypeSettings", {"ShowingPrototypeSettings"}},
        {true, "ShowingPrototypeSettings", {"ShowingPrototypeSettings"}},
        {true, "PreventLockoverSwitch", {"PreventLockoverSwitch", "ShowingPrototypeSettings"}},
        {true, "", {"PreventLockoverSwitch", "ShowingPrototypeSettings"}},
        {false, "ShowingPrototypeSettings", {"PreventLockoverSwitch"}},
        {false, "Unknown", {"PreventLockoverSwitch"}},
    };
    for (const auto& step : steps) {
        controller->setIdleTimerDisabledForReason(step.disabled, step.reason);
        EXPECT_EQ(controller->idleTimerDisabledReasons(), step.reasons) << step.reason;
    }
    EXPECT_TRUE(log.contains("Disabling idle timer for reason: PreventLockoverSwitch"));
    EXPECT_TRUE(log.contains("Enabling idle timer for reason: ShowingPrototypeSettings"));
}

} // namespace
