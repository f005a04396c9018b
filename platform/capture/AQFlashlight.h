#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The camera's torch: a light level from 0 to the highest the hardware allows now, whether it can
// be used at all and whether it has overheated, and the power of its hardware, which lights at
// once when powered. Its properties change from any thread (the hardware reports from its own);
// key-path observers hear of them on the thread of the change. The light is one device however
// many objects speak to it (AQTorchSimulation holds it and records what was asked of it).
class AQFlashlight : public FNObject {
public:
    using Observer = std::function<void(const std::string& keyPath)>;

    AQFlashlight();
    ~AQFlashlight() override;

    // Whether the device has a torch: its description's "Hardware" → "Flashlight".
    static bool hasFlashlight();

    bool isAvailable() const;
    bool isOverheated() const;
    float flashlightLevel() const;
    // False, with an error text, when the torch refuses the level (unavailable, overheated, out of
    // range).
    bool setFlashlightLevelWithError(float level, std::string* error);
    bool turnPowerOnWithError(std::string* error);
    void turnPowerOff();

    // Observes "available", "overheated" and "flashlightLevel"; ends when the token dies.
    std::shared_ptr<FNObject> addObserverForKeyPath(const std::string& keyPath, Observer observer);
};

// The highest level the torch may be set to now (lower while the device runs warm).
float AQCaptureMaxAvailableTorchLevel();

// The simulated torch hardware, for tests and the scenario runner.
class AQTorchSimulation {
public:
    static void reset();
    static void setAvailable(bool available);
    static void setOverheated(bool overheated);
    // A level change made by someone else (another application's torch).
    static void setLevel(float level);
    static void setMaxAvailableLevel(float level);
    static void setRefusesLevelChanges(bool refuses);
    static void setRefusesPowerOn(bool refuses);
    static bool isPowered();
    // How often the hardware was powered on and off, and whether any power call came on the
    // main thread.
    static int powerOnCount();
    static int powerOffCount();
    static bool powerCalledOnMainThread();
    // Whether every power call so far ran at background priority.
    static bool powerCalledOnlyInBackground();
};
