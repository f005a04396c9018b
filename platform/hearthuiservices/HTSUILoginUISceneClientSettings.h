#pragma once

#include "stagehand/SHSceneClientSettings.h"

#include <memory>
#include <optional>
#include <string>

// What the login application publishes about its scene, besides an application's usual client
// settings (its background style among them): whether the lock screen's idle timer applies (1),
// the user name for the status bar, and whether rotation is locked (1).
class HTSUILoginUISceneClientSettings : public SHSceneClientSettings {
public:
    static constexpr const char* kIdleTimerModeKey = "idleTimerMode";
    static constexpr const char* kStatusBarUserNameOverrideKey = "statusBarUserNameOverride";
    static constexpr const char* kRotationModeKey = "rotationMode";

    int idleTimerMode() const { return intForKey(kIdleTimerModeKey); }
    void setIdleTimerMode(int mode) { setValueForKey(kIdleTimerModeKey, mode, 0); }
    std::optional<std::string> statusBarUserNameOverride() const { return stringForKey(kStatusBarUserNameOverrideKey); }
    void setStatusBarUserNameOverride(std::optional<std::string> name) { setStringForKey(kStatusBarUserNameOverrideKey, std::move(name)); }
    int rotationMode() const { return intForKey(kRotationModeKey); }
    void setRotationMode(int mode) { setValueForKey(kRotationModeKey, mode, 0); }

    std::shared_ptr<SHSceneClientSettings> copy() const override { return copyAs<HTSUILoginUISceneClientSettings>(); }
};

#include "stagehand/SHSSettingsDiffInspector.h"

// Runs a block for each of the login application's client settings that changed.
class HTSUILoginUISceneClientSettingsDiffInspector : public SHSSettingsDiffInspector {
public:
    void observeBackgroundStyleWithBlock(ObserverBlock block) { observeKeyWithBlock(SHSceneClientSettings::kBackgroundStyleKey, std::move(block)); }
    void observeIdleTimerModeWithBlock(ObserverBlock block)
    {
        observeKeyWithBlock(HTSUILoginUISceneClientSettings::kIdleTimerModeKey, std::move(block));
    }
    void observeStatusBarUserNameOverrideWithBlock(ObserverBlock block)
    {
        observeKeyWithBlock(HTSUILoginUISceneClientSettings::kStatusBarUserNameOverrideKey, std::move(block));
    }
    void observeRotationModeWithBlock(ObserverBlock block)
    {
        observeKeyWithBlock(HTSUILoginUISceneClientSettings::kRotationModeKey, std::move(block));
    }
};
