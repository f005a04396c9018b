#include "device/HTEventRoutingHelpers.h"

#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopObserver.h"
#include "foundation/FNTimer.h"
#include "keelson/KLSDisplayServices.h"
#include "keelson/KLSHIDServices.h"

#include <algorithm>
#include <memory>

namespace {

// Right after the layer-commit observer.
constexpr std::int64_t kDeferredUnblankObserverOrder = 2000001;

struct BacklightState {
    float requestedFactor = -1;
    float appliedFactor = 0;
    bool factorApplied = false;
    bool hidUILocked = true;
    bool pocketTouchesExpected = false;
    bool screenBlanked = false;
    std::shared_ptr<FNRunLoopObserver> deferredUnblankObserver;
    std::function<void()> pendingCompletion;
    std::shared_ptr<FNTimer> fadeTimer;
};

BacklightState& backlightState()
{
    // Never destroyed: its timer and observer must not outlive the run loop at exit.
    static auto* backlight = new BacklightState;
    return *backlight;
}

const FNProcessStateReset kResetBacklight([] { backlightState() = BacklightState(); });

void runAsynchronouslyOnMain(std::function<void()> completion)
{
    if (completion)
        FNQueue::main()->async(std::move(completion));
}

void postNamed(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

void fadeTimerFired()
{
    BacklightState& backlight = backlightState();
    backlight.fadeTimer = nullptr;
    runAsynchronouslyOnMain(std::exchange(backlight.pendingCompletion, nullptr));
    if (backlight.appliedFactor == 0)
        HTSetScreenBlanked(true);
}

void applyBacklightFactor(int passThrough, bool silently, std::function<void()> completion, float factor,
                          double duration)
{
    BacklightState& backlight = backlightState();
    factor = std::clamp(factor, 0.0f, 1.0f);
    backlight.requestedFactor = factor;
    runAsynchronouslyOnMain(std::exchange(backlight.pendingCompletion, nullptr));
    if (backlight.factorApplied && factor == backlight.appliedFactor) {
        runAsynchronouslyOnMain(std::move(completion));
        return;
    }
    if (silently)
        KLSHIDServicesSetBacklightFactorWithFadeDurationSilently(factor, static_cast<float>(duration), passThrough);
    else
        KLSHIDServicesSetBacklightFactorWithFadeDuration(factor, static_cast<float>(duration), passThrough);
    const float previous = backlight.appliedFactor;
    if (previous == 0)
        HTSetScreenBlanked(factor == 0);
    if (auto timer = std::exchange(backlight.fadeTimer, nullptr))
        timer->invalidate();
    if (factor == 0 && duration == 0 && previous > 0) {
        HTSetScreenBlanked(true);
        runAsynchronouslyOnMain(std::move(completion));
    } else {
        backlight.pendingCompletion = std::move(completion);
        backlight.fadeTimer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(
            std::max(duration, 0.0), false, [](FNTimer&) { fadeTimerFired(); });
    }
    backlight.appliedFactor = factor;
    backlight.factorApplied = true;
}

void dropDeferredUnblankObserver()
{
    if (auto observer = std::exchange(backlightState().deferredUnblankObserver, nullptr))
        observer->invalidate();
}

void completeDeferredUnblank()
{
    KLSDisplayServicesSetScreenBlanked(false);
    dropDeferredUnblankObserver();
    postNamed(HTHIDDeferredScreenUnblankCompletedNotification);
}

} // namespace

void HTSetBacklightFactorWithFadeDuration(float factor, double duration, bool silently,
                                          std::function<void()> completion)
{
    applyBacklightFactor(1, silently, std::move(completion), factor, duration);
}

void HTSetBacklightFactorImmediately(float factor, int passThrough)
{
    applyBacklightFactor(passThrough, false, nullptr, factor, 0);
}

float HTGetRequestedBacklightFactor()
{
    return backlightState().requestedFactor;
}

float HTGetAppliedBacklightFactor()
{
    return backlightState().appliedFactor;
}

void HTSetBacklightFactorPending(bool pending)
{
    KLSHIDServicesSetBacklightFactorPending(pending);
}

void HTSetHIDUILockedState(bool locked)
{
    BacklightState& backlight = backlightState();
    if (backlight.hidUILocked == locked)
        return;
    KLSHIDServicesSetHIDUILockedState(locked, HTProximityDetected());
    backlight.hidUILocked = locked;
}

void HTSetPocketTouchesExpected(bool expected)
{
    BacklightState& backlight = backlightState();
    if (backlight.pocketTouchesExpected == expected)
        return;
    KLSHIDServicesSetPocketTouchesExpected(expected);
    backlight.pocketTouchesExpected = expected;
}

void HTSetMinimumBrightnessLevel(float level, bool animated)
{
    const bool tablet = HTPlatformController::sharedInstance()->deviceClass() == "tablet";
    const float fade = animated ? (tablet ? 0.5f : 0.4f) : 0.0f;
    KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(level, fade);
}

void HTSetScreenBlanked(bool blanked)
{
    BacklightState& backlight = backlightState();
    auto controller = HTBacklightController::sharedInstanceIfExists();
    if (!blanked && controller && controller->isPendingScreenUnblankAfterLYCommit()) {
        FNLog("Deferring the screen unblank until the next layer commit");
        dropDeferredUnblankObserver();
        KLSDisplayServicesWillUnblank(0);
        backlight.deferredUnblankObserver = std::make_shared<FNRunLoopObserver>(
            FNRunLoopBeforeWaiting | FNRunLoopExit, false, kDeferredUnblankObserverOrder,
            [](FNRunLoopActivity) { completeDeferredUnblank(); });
        FNRunLoop::current()->addObserverForMode(backlight.deferredUnblankObserver, kFNRunLoopCommonModes);
        backlight.screenBlanked = false;
        postNamed(HTBlankScreenStateChangeNotification);
        return;
    }
    FNLogDebug("Immediately setting screen blank state to %d", blanked);
    if (backlight.deferredUnblankObserver) {
        dropDeferredUnblankObserver();
        if (blanked)
            KLSDisplayServicesSetScreenBlanked(false);
        postNamed(HTHIDDeferredScreenUnblankCompletedNotification);
    }
    KLSDisplayServicesSetScreenBlanked(blanked);
    backlight.screenBlanked = blanked;
    postNamed(HTBlankScreenStateChangeNotification);
}

bool HTIsScreenBlanked()
{
    return backlightState().screenBlanked;
}
