#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class GWUIAnimationFactory;
class TNSModule;

// How reachability (the screen's content shifted down for one hand) is triggered by taps, how
// long it stays, how far the content moves and the spring that moves it.
class HTReachabilitySettings : public _PWSettings {
public:
    HTReachabilitySettings();

    // The offset factor depends on the kind of device and its main screen's height.
    void setDefaultValues() override;

    std::uint64_t numberOfTapsForTapTrigger() const { return unsignedIntegerForKey("numberOfTapsForTapTrigger"); }
    void setNumberOfTapsForTapTrigger(std::uint64_t taps) { setUnsignedIntegerForKey(taps, "numberOfTapsForTapTrigger"); }
    double tapToTapMaxInterval() const { return doubleForKey("tapToTapMaxInterval"); }
    void setTapToTapMaxInterval(double interval) { setDoubleForKey(interval, "tapToTapMaxInterval"); }
    float debounceFingerOff() const { return floatForKey("debounceFingerOff"); }
    void setDebounceFingerOff(float interval) { setFloatForKey(interval, "debounceFingerOff"); }
    float debounceHomeButtonPress() const { return floatForKey("debounceHomeButtonPress"); }
    void setDebounceHomeButtonPress(float interval) { setFloatForKey(interval, "debounceHomeButtonPress"); }
    double fingerOnPlinthRequiredDuration() const { return doubleForKey("fingerOnPlinthRequiredDuration"); }
    void setFingerOnPlinthRequiredDuration(double duration) { setDoubleForKey(duration, "fingerOnPlinthRequiredDuration"); }
    // Reachability also on devices that do not support it themselves.
    bool allowOnAllDevices() const { return boolForKey("allowOnAllDevices"); }
    void setAllowOnAllDevices(bool allow) { setBoolForKey(allow, "allowOnAllDevices"); }
    double reachabilityDefaultKeepAlive() const { return doubleForKey("reachabilityDefaultKeepAlive"); }
    void setReachabilityDefaultKeepAlive(double seconds) { setDoubleForKey(seconds, "reachabilityDefaultKeepAlive"); }
    double reachabilityInteractiveKeepAlive() const { return doubleForKey("reachabilityInteractiveKeepAlive"); }
    void setReachabilityInteractiveKeepAlive(double seconds) { setDoubleForKey(seconds, "reachabilityInteractiveKeepAlive"); }
    // The share of the screen's height by which the content moves down.
    float yOffsetFactor() const { return floatForKey("yOffsetFactor"); }
    void setYOffsetFactor(float factor) { setFloatForKey(factor, "yOffsetFactor"); }
    float mass() const { return floatForKey("mass"); }
    void setMass(float mass) { setFloatForKey(mass, "mass"); }
    float stiffness() const { return floatForKey("stiffness"); }
    void setStiffness(float stiffness) { setFloatForKey(stiffness, "stiffness"); }
    float damping() const { return floatForKey("damping"); }
    void setDamping(float damping) { setFloatForKey(damping, "damping"); }
    float epsilon() const { return floatForKey("epsilon"); }
    void setEpsilon(float epsilon) { setFloatForKey(epsilon, "epsilon"); }
    double reducedMotionSlideDuration() const { return doubleForKey("reducedMotionSlideDuration"); }
    void setReducedMotionSlideDuration(double duration) { setDoubleForKey(duration, "reducedMotionSlideDuration"); }

    // A new factory for the shift: a plain slide while reduce motion is on, else the spring.
    std::shared_ptr<GWUIAnimationFactory> animationFactory() const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
