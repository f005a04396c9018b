#include "testrecipes/HTTestRecipeTestCase.h"

#include "device/HTDateTimeController.h"
#include "foundation/FNTimeZone.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "stagehand/SHSystemService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class HTDeviceStateRecipesTest : public HTTestRecipeTestCase {
protected:
    // The calendar day of the date in the device's zone, counted from the reference date.
    static long localDay(FNDate date)
    {
        const double local = date.timeIntervalSinceReferenceDate + FNTimeZone::systemTimeZone()->secondsFromGMTForDate(date);
        return static_cast<long>(std::floor(local / 86400.0));
    }
    void expectRebootRequested(int options)
    {
        EXPECT_TRUE(systemRequests().empty() || systemRequests().back().kind != SHSystemService::Request::Shutdown);
        advance(5.0);
        runUntilIdle();
        const auto requests = systemRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::Shutdown);
        EXPECT_EQ(requests.back().value, options);
    }
    static std::vector<SHSystemService::Request> systemRequests()
    {
        return SHSystemService::sharedInstance()->requestsForTesting();
    }
};

// Hears every event the fingerprint monitor hands its observers.
class HTBiometricEventRecorder : public HTUIBiometricEventMonitorDelegate {
public:
    void biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>&, unsigned event) override
    {
        events.push_back(event);
    }
    std::vector<unsigned> events;
};

} // namespace

// Three ups move the shell's today three calendar days on, at the same time of day; down gives
// the real date back.
TEST_F(HTDeviceStateRecipesTest, AdvanceDateOneDayPerUp)
{
    auto dates = HTDateTimeController::sharedInstance();
    const FNDate today = dates->currentDate();
    choose("HTAdvanceDateOverrideTestRecipe");
    volumeUp();
    ASSERT_TRUE(dates->overrideDate());
    EXPECT_EQ(localDay(*dates->overrideDate()), localDay(today) + 1);
    volumeUp();
    volumeUp();
    ASSERT_TRUE(dates->overrideDate());
    EXPECT_EQ(localDay(*dates->overrideDate()), localDay(today) + 3);
    volumeDown();
    EXPECT_FALSE(dates->overrideDate());
}

// Twelve ups post events 1 to 11 and then 0; a fresh recipe's first down posts 11. The events
// reach the observers whether or not anyone asked for finger detection.
TEST_F(HTDeviceStateRecipesTest, BiometricEventsStepAndWrap)
{
    auto recorder = std::make_shared<HTBiometricEventRecorder>();
    HTUIBiometricEventMonitor::sharedInstance()->addObserver(recorder);
    choose("HTBiometricEventsTestRecipe");
    for (int press = 0; press < 12; ++press)
        volumeUp();
    EXPECT_EQ(recorder->events, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    volumeDown();
    EXPECT_EQ(recorder->events.back(), 11u);

    recorder->events.clear();
    choose("none");
    choose("HTBiometricEventsTestRecipe");
    volumeDown();
    volumeDown();
    EXPECT_EQ(recorder->events, (std::vector<unsigned>{11, 10}));
    HTUIBiometricEventMonitor::sharedInstance()->removeObserver(recorder.get());
}

// Up freezes a "login" overlay over the main display in the shell's orientation and asks to be
// relaunched under it; down does the same with "logout".
TEST_F(HTDeviceStateRecipesTest, RenderOverlaysFrozenAndRelaunched)
{
    choose("HTRenderOverlayRecipe");
    for (const char* name : {"login", "logout"}) {
        const auto before = systemRequests().size();
        if (std::string(name) == "login")
            volumeUp();
        else
            volumeDown();
        auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
        ASSERT_TRUE(overlay) << name;
        EXPECT_EQ(overlay->name(), name);
        EXPECT_TRUE(overlay->isFrozen());
        ASSERT_TRUE(overlay->descriptor());
        EXPECT_EQ(overlay->descriptor()->interfaceOrientation(), hearth()->activeInterfaceOrientation());
        const auto requests = systemRequests();
        ASSERT_EQ(requests.size(), before + 1) << name;
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::PrepareForExitAndRelaunch);
        EXPECT_EQ(requests.back().value, 1);
    }
    KLSDisplayRenderOverlay::dismissAllOverlays();
}

// Up reboots dark (shut-down option 2) once the applications were told to end.
TEST_F(HTDeviceStateRecipesTest, UpRebootsDark)
{
    choose("HTRebootRecipe");
    volumeUp();
    expectRebootRequested(2);
}

// Down reboots plainly (shut-down option 1).
TEST_F(HTDeviceStateRecipesTest, DownRebootsPlainly)
{
    choose("HTRebootRecipe");
    volumeDown();
    expectRebootRequested(1);
}
