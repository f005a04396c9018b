#pragma once

#include "core/HTVolumePressBandit.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/_PWSettings.h"

#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTRootSettings;
class HTSecureWindow;
class HTTestRecipe;
class TNSettingsController;
class _HTFallbackSettingsHelper;

// The single owner of the tunable-parameter tree. It loads the tree from the archive
// "RootSettings" when it is made (after an operating-system update keeping the old values as
// "RootSettings.previous" and starting again from the defaults), writes it back whenever the
// settings screens close, passes the global animation slow-down on to the platform, and keeps the
// test recipe chosen on the screens running. On internal installs that allow it, the volume
// buttons (or, without a ringer switch, three volume-down presses) open the screens in a window
// of their own, and the screen does not dim while they show.
class HTPrototypeController : public FNObject, public HTVolumePressBandit, public _PWSettingsKeyObserver {
public:
    HTPrototypeController() = default;
    ~HTPrototypeController() override;

    // The one controller: made and loaded on the first call, which then reloads the defaults.
    static std::shared_ptr<HTPrototypeController> sharedInstance();
    // Recomputes whether prototyping is enabled (an internal install, the screens linked, and
    // allowed by the prototyping defaults) and queues the receivers' configuration on the main
    // queue. Called at creation and when a defaults key beginning with "HTPrototype" changes.
    static void reloadDefaults();
    // After an operating-system update: the next controller keeps the old values aside and starts
    // again from the defaults.
    static void migrateSettings();

    std::shared_ptr<HTRootSettings> rootSettings() const { return rootSettings_; }
    static bool isPrototypingEnabled();
    bool isShowingSettingsUI() const { return showingSettings_; }

    std::shared_ptr<HTTestRecipe> activeTestRecipe() const { return activeTestRecipe_; }
    // Swaps the recipe that receives the volume presses; the same recipe again does nothing.
    void setActiveTestRecipe(std::shared_ptr<HTTestRecipe> recipe);

    // The ringer switch's way in while a test recipe holds the volume buttons.
    void showOrHide();
    void showSettingsForFallback();

    // HTVolumePressBandit: volume up opens the screens, or closes them (always while a recipe
    // runs); volume down only closes them. Neither ends a showing opened by the fallback.
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    bool _hasPreviousSettings() const { return hasPreviousSettings_; }
    // Sets the tree from "RootSettings.previous"; logs and answers whether it worked.
    bool _restorePreviousSettings();
    const std::vector<std::string>& _testRecipeClassNames() const { return testRecipeClassNames_; }

    // What shows the screens, once they have been shown (nullptr before, and after prototyping
    // is disabled).
    std::shared_ptr<HTSecureWindow> settingsWindow() const { return settingsWindow_; }
    std::shared_ptr<TNSettingsController> settingsController() const { return settingsController_; }
    const std::shared_ptr<_HTFallbackSettingsHelper>& fallbackHelper() const { return fallbackHelper_; }
    bool isShowingSettingsForFallback() const { return showingSettingsForFallback_; }

    void _showSettings();
    void _hideSettings();

private:
    static std::shared_ptr<HTPrototypeController>& instance();
    void _init();
    void _configureForDefaults();
    void _changeActiveTestRecipeIfNecessary();
    void _updatePreventingLockover();
    void _tearDownSettingsWindow();
    // An empty hook for routers of hardware events that follow the receivers.
    void _updateEventRouters() {}
    static FNRect _offscreenFrame();

    std::shared_ptr<HTRootSettings> rootSettings_;
    std::shared_ptr<HTSecureWindow> settingsWindow_;
    std::shared_ptr<TNSettingsController> settingsController_;
    std::shared_ptr<_HTFallbackSettingsHelper> fallbackHelper_;
    std::vector<std::string> testRecipeClassNames_;
    std::shared_ptr<HTTestRecipe> activeTestRecipe_;
    bool showingSettings_ = false;
    bool hasPreviousSettings_ = false;
    bool showingSettingsForFallback_ = false;
    // Changes of the "HTPrototype..." defaults, from the settings or another process.
    std::shared_ptr<FNNotificationObservation> defaultsObservation_;
};
