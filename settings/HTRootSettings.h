#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>
#include <string>

class HTAnimationFactorySettings;
class HTAlertItemsSettings;
class HTAppSwitcherSettings;
class HTCarDisplaySettings;
class HTCommandTabSettings;
class HTControlCenterSettings;
class HTHomeButtonSettings;
class HTFlickerWallpaperSettings;
class HTSoftwareUpdateSettings;
class HTStatusBarStyleOverridesSettings;
class HTFadeAnimationSettings;
class HTFolderSettings;
class HTFWallpaperSettings;
class HTIconColorSettings;
class HTLegibilitySettings;
class HTAppParallaxSettings;
class HTLockScreenSettings;
class HTLockScreenSlideUpAppSettings;
class HTLockScreenTestPluginSettings;
class HTLumenSettings;
class HTNotificationCenterSettings;
class HTReachabilitySettings;
class HTSnakebiteGestureSettings;
class HTMosaicSettings;
class HTRootAnimationSettings;
class TNSModule;

// The name of the test recipe that is no recipe; archives written before it was "none" say
// "__none", which means the same.
inline constexpr const char* kHTNoTestRecipe = "none";
inline constexpr const char* kHTNoTestRecipeOfOlderArchives = "__none";

// The root of the tunable-parameter tree: one child settings object per feature area, and the
// three keys that steer the prototype controller (the test recipe to run, keeping the screen lit,
// the settings window's alpha). Its module is the first page of the settings screens.
class HTRootSettings : public _PWSettings {
public:
    HTRootSettings();

    void setDefaultValues() override;

    std::string testRecipeClassName() const { return stringForKey("testRecipeClassName"); }
    void setTestRecipeClassName(const std::string& name) { setStringForKey(name, "testRecipeClassName"); }
    bool preventLockover() const { return boolForKey("preventLockover"); }
    void setPreventLockover(bool prevent) { setBoolForKey(prevent, "preventLockover"); }
    float settingsAlpha() const { return floatForKey("settingsAlpha"); }
    void setSettingsAlpha(float alpha) { setFloatForKey(alpha, "settingsAlpha"); }

    std::shared_ptr<HTFadeAnimationSettings> fadeAnimationSettings() const;
    std::shared_ptr<HTAnimationFactorySettings> animationSettings() const;
    std::shared_ptr<HTLumenSettings> lumenSettings() const;
    std::shared_ptr<HTCarDisplaySettings> carDisplaySettings() const;
    std::shared_ptr<HTCommandTabSettings> commandTabSettings() const;
    std::shared_ptr<HTControlCenterSettings> controlCenterSettings() const;
    std::shared_ptr<HTHomeButtonSettings> homeButtonSettings() const;
    std::shared_ptr<HTAlertItemsSettings> alertItemsSettings() const;
    std::shared_ptr<HTFlickerWallpaperSettings> flickerWallpaperSettings() const;
    std::shared_ptr<HTStatusBarStyleOverridesSettings> statusBarStyleOverridesSettings() const;
    std::shared_ptr<HTSoftwareUpdateSettings> softwareUpdateSettings() const;
    std::shared_ptr<HTMosaicSettings> mosaicSettings() const;
    std::shared_ptr<HTNotificationCenterSettings> notificationCenterSettings() const;
    std::shared_ptr<HTReachabilitySettings> reachabilitySettings() const;
    std::shared_ptr<HTSnakebiteGestureSettings> snakebiteGestureSettings() const;
    // The wallpaper-derived backgrounds of folder icons and close boxes.
    std::shared_ptr<HTIconColorSettings> iconColorSettings() const;
    std::shared_ptr<HTLegibilitySettings> legibilitySettings() const;
    // The wallpaper's blur tunables.
    std::shared_ptr<HTFWallpaperSettings> wallpaperSettings() const;
    std::shared_ptr<HTLockScreenSettings> lockScreenSettings() const;
    std::shared_ptr<HTLockScreenTestPluginSettings> lockScreenTestPluginSettings() const;
    std::shared_ptr<HTLockScreenSlideUpAppSettings> lockScreenSlideUpAppSettings() const;
    std::shared_ptr<HTAppParallaxSettings> parallaxSettings() const;
    std::shared_ptr<HTAppSwitcherSettings> appSwitcherSettings() const;
    // Folder views read it each time they need a value.
    std::shared_ptr<HTFolderSettings> folderSettings() const;
    // The icon animators' settings of the launch, suspend, folder, unlock and reduced-motion zooms.
    std::shared_ptr<HTRootAnimationSettings> rootAnimationSettings() const;

    // Whether the prototype controller found earlier values to restore.
    bool _hasPreviousSettings() const;
    // "_hasPreviousSettings" reads as a key, for the condition of the restore row.
    FNValue valueForKey(const std::string& key) const override;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
