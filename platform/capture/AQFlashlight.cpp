/*
 * Keeps one simulated torch in process-wide state behind a mutex, so several AQFlashlight objects
 * read and change the same light. Clients set the level and power through AQFlashlight, while
 * AQTorchSimulation plays the hardware, changes its conditions and reads back what was asked of
 * it. Changes of availability, overheating and level go through AQChange, which writes under the
 * lock and then has AQNotify call the matching observers after unlocking. Power calls, the level
 * limit and the refusal switches are not announced.
 */
#include "capture/AQFlashlight.h"

#include "foundation/FNQueue.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace {

// One key-path observation; its owner's token keeps it.
struct AQObservation : FNObject {
    std::string keyPath;
    AQFlashlight::Observer observer;
};

struct AQTorchState {
    std::mutex mutex;
    bool available = true;
    bool overheated = false;
    float level = 0;
    float maxAvailableLevel = 1;
    bool refusesLevelChanges = false;
    bool refusesPowerOn = false;
    bool powered = false;
    int powerOnCount = 0;
    int powerOffCount = 0;
    bool powerCalledOnMainThread = false;
    // Whether every power call ran at background priority (none made counts as yes).
    bool powerCalledOnlyInBackground = true;
    // Weak, so the token handed to the caller is what owns an observation and dropping it ends it;
    // expired entries stay listed until the next AQNotify removes them.
    std::vector<std::weak_ptr<AQObservation>> observations;
};

AQTorchState& AQTorch()
{
    static AQTorchState state;
    return state;
}

// A fresh process has a dark, cool, unpowered torch.
const FNProcessStateReset kResetTorch([] { AQTorchSimulation::reset(); });

// Tells the observers of the key paths, on the caller's thread, outside the lock.
void AQNotify(std::vector<std::string> keyPaths)
{
    // Strong references taken under the lock keep each observation alive through its callback,
    // even if the token is dropped meanwhile. The callbacks run unlocked because an observer may
    // read the torch again, and one thread must not lock this non-recursive mutex twice.
    std::vector<std::shared_ptr<AQObservation>> live;
    {
        auto& torch = AQTorch();
        std::lock_guard lock(torch.mutex);
        std::erase_if(torch.observations, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : torch.observations)
            if (auto observation = weak.lock())
                live.push_back(observation);
    }
    for (const auto& keyPath : keyPaths)
        for (const auto& observation : live)
            if (observation->keyPath == keyPath)
                observation->observer(keyPath);
}

// Sets a field under the lock and tells its observers when it changed.
template <typename T> void AQChange(T AQTorchState::* field, T value, const char* keyPath)
{
    {
        auto& torch = AQTorch();
        std::lock_guard lock(torch.mutex);
        // An equal value ends here, so setting 0.5 twice in a row tells the observers once.
        if (torch.*field == value)
            return;
        torch.*field = value;
    }
    AQNotify({keyPath});
}

} // namespace

AQFlashlight::AQFlashlight() = default;
AQFlashlight::~AQFlashlight() = default;

bool AQFlashlight::hasFlashlight()
{
    return DQCopyDeviceDescription()["Hardware"]["Flashlight"].boolValue();
}

bool AQFlashlight::isAvailable() const
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().available;
}

bool AQFlashlight::isOverheated() const
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().overheated;
}

float AQFlashlight::flashlightLevel() const
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().level;
}

bool AQFlashlight::setFlashlightLevelWithError(float level, std::string* error)
{
    // Filled under the lock and acted on after it, because AQChange takes the same mutex itself.
    std::string refusal;
    {
        auto& torch = AQTorch();
        std::lock_guard lock(torch.mutex);
        // Availability is tested before range, so an unavailable torch given a level of 7 reports
        // the first text. With a limit of 0.5, levels 0 and 0.5 pass and 0.8 is refused; isfinite
        // is needed for NaN, which would slip through both comparisons.
        if (!torch.available || torch.overheated || torch.refusesLevelChanges)
            refusal = "The torch is not available";
        else if (!std::isfinite(level) || level < 0 || level > torch.maxAvailableLevel)
            refusal = FNFormat("Torch level %f is out of range", static_cast<double>(level));
    }
    if (!refusal.empty()) {
        if (error)
            *error = refusal;
        return false;
    }
    AQChange(&AQTorchState::level, level, "flashlightLevel");
    return true;
}

bool AQFlashlight::turnPowerOnWithError(std::string* error)
{
    auto& torch = AQTorch();
    std::lock_guard lock(torch.mutex);
    // Recorded before the refusal test, so a refused call still counts for both flags. Each flag
    // latches: one main-thread call keeps the first true, and one call at another priority keeps
    // the second false, until reset.
    torch.powerCalledOnMainThread = torch.powerCalledOnMainThread || FNIsMainThread();
    torch.powerCalledOnlyInBackground = torch.powerCalledOnlyInBackground && FNQueue::currentPriority() == FNQueuePriority::Background;
    if (torch.refusesPowerOn || !torch.available) {
        if (error)
            *error = "The torch cannot be powered";
        return false;
    }
    torch.powered = true;
    // Counts accepted requests rather than transitions: two calls in a row give 2 while powered
    // stays true.
    ++torch.powerOnCount;
    return true;
}

void AQFlashlight::turnPowerOff()
{
    auto& torch = AQTorch();
    std::lock_guard lock(torch.mutex);
    torch.powerCalledOnMainThread = torch.powerCalledOnMainThread || FNIsMainThread();
    torch.powerCalledOnlyInBackground = torch.powerCalledOnlyInBackground && FNQueue::currentPriority() == FNQueuePriority::Background;
    torch.powered = false;
    ++torch.powerOffCount;
}

std::shared_ptr<FNObject> AQFlashlight::addObserverForKeyPath(const std::string& keyPath, Observer observer)
{
    auto observation = std::make_shared<AQObservation>();
    observation->keyPath = keyPath;
    observation->observer = std::move(observer);
    std::lock_guard lock(AQTorch().mutex);
    AQTorch().observations.push_back(observation);
    return observation;
}

float AQCaptureMaxAvailableTorchLevel()
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().maxAvailableLevel;
}

void AQTorchSimulation::reset()
{
    // The fields are written directly, so observers hear nothing of a reset, and their
    // registrations stay.
    auto& torch = AQTorch();
    std::lock_guard lock(torch.mutex);
    torch.available = true;
    torch.overheated = false;
    torch.level = 0;
    torch.maxAvailableLevel = 1;
    torch.refusesLevelChanges = false;
    torch.refusesPowerOn = false;
    torch.powered = false;
    torch.powerOnCount = 0;
    torch.powerOffCount = 0;
    torch.powerCalledOnMainThread = false;
    torch.powerCalledOnlyInBackground = true;
}

void AQTorchSimulation::setAvailable(bool available)
{
    AQChange(&AQTorchState::available, available, "available");
}

void AQTorchSimulation::setOverheated(bool overheated)
{
    AQChange(&AQTorchState::overheated, overheated, "overheated");
}

void AQTorchSimulation::setLevel(float level)
{
    // Skips the availability and range checks of setFlashlightLevelWithError, since this change
    // comes from outside the client; observers are told just the same.
    AQChange(&AQTorchState::level, level, "flashlightLevel");
}

void AQTorchSimulation::setMaxAvailableLevel(float level)
{
    // The current level is left as it is; the new limit counts from the next
    // setFlashlightLevelWithError on.
    std::lock_guard lock(AQTorch().mutex);
    AQTorch().maxAvailableLevel = level;
}

void AQTorchSimulation::setRefusesLevelChanges(bool refuses)
{
    std::lock_guard lock(AQTorch().mutex);
    AQTorch().refusesLevelChanges = refuses;
}

void AQTorchSimulation::setRefusesPowerOn(bool refuses)
{
    std::lock_guard lock(AQTorch().mutex);
    AQTorch().refusesPowerOn = refuses;
}

bool AQTorchSimulation::isPowered()
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().powered;
}

int AQTorchSimulation::powerOnCount()
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().powerOnCount;
}

int AQTorchSimulation::powerOffCount()
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().powerOffCount;
}

bool AQTorchSimulation::powerCalledOnlyInBackground()
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().powerCalledOnlyInBackground;
}

bool AQTorchSimulation::powerCalledOnMainThread()
{
    std::lock_guard lock(AQTorch().mutex);
    return AQTorch().powerCalledOnMainThread;
}
