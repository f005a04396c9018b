#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <vector>

class GWAnimationSettings;
class PWAction;

// What comes with one update of an application's scene: the launch payload (source application,
// URL, annotation, launch options), the actions, the animation, whether the scene takes the
// keyboard, and how long the launch may take.
class PWApplicationSceneTransitionContext : public FNObject {
public:
    const FNValue& payload() const { return payload_; }
    void setPayload(FNValue payload) { payload_ = std::move(payload); }
    const std::vector<std::shared_ptr<PWAction>>& actions() const { return actions_; }
    void setActions(std::vector<std::shared_ptr<PWAction>> actions) { actions_ = std::move(actions); }
    const std::shared_ptr<GWAnimationSettings>& animationSettings() const { return animationSettings_; }
    void setAnimationSettings(std::shared_ptr<GWAnimationSettings> settings) { animationSettings_ = std::move(settings); }
    bool shouldTakeKeyboardFocus() const { return shouldTakeKeyboardFocus_; }
    void setShouldTakeKeyboardFocus(bool flag) { shouldTakeKeyboardFocus_ = flag; }
    double watchdogScaleFactor() const { return watchdogScaleFactor_; }
    void setWatchdogScaleFactor(double factor) { watchdogScaleFactor_ = factor; }
    // 1 runs the launch watchdog even where the scene server would not; 0 leaves it to the server.
    int watchdogPolicy() const { return watchdogPolicy_; }
    void setWatchdogPolicy(int policy) { watchdogPolicy_ = policy; }
    double userLaunchEventTime() const { return userLaunchEventTime_; }
    // Made while a performance test measures, so the client can tell the measured launch.
    bool isForTesting() const { return forTesting_; }
    void setForTesting(bool flag) { forTesting_ = flag; }
    void setUserLaunchEventTime(double time) { userLaunchEventTime_ = time; }
    // What the client's drawing of the update is fenced with, so the host's drawing can go with it.
    const std::shared_ptr<FNObject>& animationFence() const { return animationFence_; }
    void setAnimationFence(std::shared_ptr<FNObject> fence) { animationFence_ = std::move(fence); }

private:
    FNValue payload_;
    std::vector<std::shared_ptr<PWAction>> actions_;
    std::shared_ptr<GWAnimationSettings> animationSettings_;
    std::shared_ptr<FNObject> animationFence_;
    bool shouldTakeKeyboardFocus_ = false;
    bool forTesting_ = false;
    double watchdogScaleFactor_ = 1.0;
    double userLaunchEventTime_ = 0;
    int watchdogPolicy_ = 0;
};

// Launch-option keys of the payload.
inline constexpr const char* PWApplicationLaunchOptionsSourceApplicationKey = "PWApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* PWApplicationLaunchOptionsBrowserReuseTabKey = "PWApplicationLaunchOptionsBrowserReuseTabKey";
inline constexpr const char* PWApplicationLaunchOptionsURLKey = "PWApplicationLaunchOptionsURLKey";
inline constexpr const char* PWApplicationLaunchOptionsAnnotationKey = "PWApplicationLaunchOptionsAnnotationKey";
inline constexpr const char* PWApplicationLaunchOptionsURLSessionKey = "PWApplicationLaunchOptionsURLSessionKey";
inline constexpr const char* PWApplicationLaunchOptionsAppLinkOpenStrategyChangedKey =
    "PWApplicationLaunchOptionsAppLinkOpenStrategyChangedKey";
