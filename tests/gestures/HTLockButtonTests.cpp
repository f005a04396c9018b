#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTTestImages.h"

#include "applications/HTApplicationController.h"
#include "audio/SoundServices.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPowerDownController.h"
#include "device/HTScreenshotManager.h"
#include "device/_HTScreenshotPersistenceCoordinator.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "foundation/FNTimer.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemService.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kLockConsumerPage = 0x0C;
constexpr int kLockUsage = 0x30;
constexpr int kLockMenuUsage = 0x40;

// The demo phone unlocked and at rest with auto-lock on; its lock button pressed as its user
// presses it.
class HTLockButtonTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    }
    static KLSInputSimulation& input() { return *KLSServerSimulation::sharedInstance()->input(); }
    void press(int usage)
    {
        input().injectButtonDown(kLockConsumerPage, usage, "main");
        runUntilIdle();
    }
    void release(int usage)
    {
        input().injectButtonUp(kLockConsumerPage, usage, "main");
        runUntilIdle();
    }
    void click(double held = 0.1)
    {
        press(kLockUsage);
        advance(held);
        release(kLockUsage);
    }
    // The screen's fade to black before the lock runs to its end.
    void finishFade()
    {
        advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
        runTransitions();
    }
    static bool locked() { return HTLockScreenManager::sharedInstance()->isUILocked(); }
    static std::size_t lockSounds()
    {
        const auto played = SoundServicesPlayedSounds();
        return static_cast<std::size_t>(std::ranges::count(played, FNRecordedCall{"play", {FNValue(1100u)}}));
    }
    static std::uint32_t preheat() { return SoundServicesGetProperty(kSoundServicesPropertyPreheat, 1100); }
    std::size_t screenshots() const
    {
        // Each batch of screenshots plays the shutter sound, or logs why the screen was refused.
        const auto played = SoundServicesPlayedSounds();
        return static_cast<std::size_t>(std::ranges::count(played, FNRecordedCall{"play", {FNValue(1108u)}})) +
               log_.countContaining("Unable to snapshot display");
    }
};

} // namespace

// Screen on, unlocked: the down prepares the lock sound; an up within 2.5 s plays it and locks
// once the screen has faded out, into screen-off mode.
TEST_F(HTLockButtonTest, ClickLocksAfterTheFade)
{
    press(kLockUsage);
    EXPECT_EQ(preheat(), 1u);
    EXPECT_TRUE(hearth()->lockButtonTimer());
    advance(1.0);
    release(kLockUsage);
    EXPECT_EQ(lockSounds(), 1u);
    EXPECT_EQ(preheat(), 0u);
    EXPECT_FALSE(locked());
    finishFade();
    EXPECT_TRUE(locked());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->lockScreenViewController()->isInScreenOffMode());
    EXPECT_FALSE(hearth()->isPowerDownAlertFrontmost());
}

// Locked with the screen off: the down wakes the lock screen; the up does not lock again and
// only restarts the idle timer.
TEST_F(HTLockButtonTest, PressWakesTheLockedPhone)
{
    click();
    finishFade();
    ASSERT_TRUE(locked());
    ASSERT_LT(HTGetRequestedBacklightFactor(), 1.0f);
    const std::size_t sounds = lockSounds();
    press(kLockUsage);
    runTransitions();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1.0f);
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->lockScreenViewController()->isInScreenOffMode());
    release(kLockUsage);
    runTransitions();
    EXPECT_TRUE(locked());
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1.0f);
    EXPECT_EQ(lockSounds(), sounds);
    // The wake's fade-in runs to its end: the lock screen shows.
    advance(2.0);
    runTransitions();
    HTRenderScreenToTestImage("lock-button-wakes-phone", 1);
}

// Held 2.5 s: the power-down alert comes up and the up only restarts the idle timer; a further
// press does nothing while it is up.
TEST_F(HTLockButtonTest, HoldShowsPowerDown)
{
    press(kLockUsage);
    advance(2.4);
    EXPECT_FALSE(hearth()->isPowerDownAlertFrontmost());
    advance(0.2);
    runTransitions();
    EXPECT_TRUE(hearth()->isPowerDownAlertFrontmost());
    release(kLockUsage);
    runTransitions();
    EXPECT_FALSE(locked());
    EXPECT_EQ(lockSounds(), 0u);
    click();
    runTransitions();
    EXPECT_FALSE(locked());
    EXPECT_TRUE(hearth()->isPowerDownAlertFrontmost());
    hearth()->powerDownController()->cancel();
    advance(1);
    runTransitions();
    EXPECT_FALSE(hearth()->isPowerDownAlertFrontmost());
}

// Lock and home together: one screenshot, the lock's up does not lock and the home's up does
// nothing more.
TEST_F(HTLockButtonTest, LockAndHomeTakeOneScreenshot)
{
    press(kLockUsage);
    press(kLockMenuUsage);
    release(kLockUsage);
    release(kLockMenuUsage);
    advance(1.0);
    runTransitions();
    EXPECT_EQ(screenshots(), 1u);
    EXPECT_FALSE(locked());
    EXPECT_FALSE(hearth()->isPowerDownAlertFrontmost());
    // Home released first while the lock button is held: one screenshot as well, once the first
    // has been written.
    waitFor([this] { return !hearth()->screenshotManager()->persistenceCoordinator()->isSaving(); });
    press(kLockUsage);
    press(kLockMenuUsage);
    release(kLockMenuUsage);
    release(kLockUsage);
    advance(1.0);
    runTransitions();
    EXPECT_EQ(screenshots(), 2u);
    EXPECT_FALSE(locked());
}

// During a call with the phone at the ear, the lock button does nothing, down and up.
TEST_F(HTLockButtonTest, AtTheEarDuringACallNothingHappens)
{
    auto calls = TWCallCenter::sharedInstance();
    calls->setCallStatus(calls->dialCall("555-0100"), TWCallStatusActive);
    runUntilIdle();
    auto proximity = KLSServerSimulation::sharedInstance()->proximity();
    proximity->setDetectionMode(1);
    proximity->injectChange(true);
    runUntilIdle();
    ASSERT_TRUE(HTProximityDetected());
    click();
    advance(3);
    runTransitions();
    EXPECT_FALSE(locked());
    EXPECT_FALSE(hearth()->isPowerDownAlertFrontmost());
    EXPECT_FALSE(hearth()->lockButtonTimer());
    EXPECT_EQ(lockSounds(), 0u);
}

// An application registered for lock-button presses and frontmost gets both down and up; the
// phone does not lock.
TEST_F(HTLockButtonTest, RegisteredFrontmostApplicationTakesThePress)
{
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    runTransitions();
    hearth()->setAppRegisteredForLockButtonEventsIsActive(notes, true);
    runUntilIdle();
    click();
    runTransitions();
    EXPECT_FALSE(locked());
    const auto sent = KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSHIDEventSendToApplicationWithBundleIDAndPid");
    EXPECT_EQ(sent.size(), 2u);
}

// Powering down twice shuts down once: 4 s after the first while the mailer running in the
// background is slow to end, and its exit later asks no more.
TEST_F(HTLockButtonTest, PowerDownTwiceShutsDownOnce)
{
    auto system = SHSystemService::sharedInstance();
    ASSERT_FALSE(SHProcessManager::sharedInstance()->allApplicationProcesses().empty());
    SHProcessManager::sharedInstance()->setExitDelay(30);
    const auto before = system->requestsForTesting().size();
    hearth()->powerDown();
    advance(1);
    hearth()->powerDown();
    EXPECT_TRUE(hearth()->isPoweringDown());
    advance(2.9);
    EXPECT_EQ(system->requestsForTesting().size(), before);
    advance(0.2);
    const auto& requests = system->requestsForTesting();
    const auto shutdowns = std::ranges::count_if(requests, [](const auto& request) {
        return request.kind == SHSystemService::Request::Shutdown && request.value == 0;
    });
    EXPECT_EQ(shutdowns, 1);
    advance(30);
    runUntilIdle();
    ASSERT_TRUE(SHProcessManager::sharedInstance()->allApplicationProcesses().empty());
    EXPECT_EQ(std::ranges::count_if(system->requestsForTesting(), [](const auto& request) {
                  return request.kind == SHSystemService::Request::Shutdown;
              }),
              1);
}

// With the device set never to lock (as the demo phone comes), a click only restarts the idle
// timer.
TEST_F(HTLockButtonTest, NeverLockingDeviceOnlyRestartsTheIdleTimer)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(true);
    click();
    finishFade();
    EXPECT_FALSE(locked());
    EXPECT_EQ(lockSounds(), 0u);
    EXPECT_EQ(preheat(), 0u);
}
