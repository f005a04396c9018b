#include "settings/HTPrototypeController.h"

#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTSecureWindow.h"
#include "core/HTVolumePressBandits.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTAnimationFactorySettings.h"
#include "settings/HTRootSettings.h"
#include "settings/_HTFallbackSettingsHelper.h"
#include "testrecipes/HTTestRecipe.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWScreen.h"
#include "tunables/TNSettingsController.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

constexpr const char* kRootSettingsArchive = "RootSettings";
constexpr const char* kPreviousRootSettingsArchive = "RootSettings.previous";
constexpr const char* kShowingSettingsReason = "ShowingPrototypeSettings";
constexpr const char* kPreventLockoverReason = "PreventLockoverSwitch";
constexpr double kSlideDuration = 0.3;

std::atomic<bool> prototypingEnabled{false};
// A system update asked for the migration in this run, so its flag is not one an older copy of the
// defaults brought back.
std::atomic<bool> migrationRequestedInThisRun{false};
const FNProcessStateReset kResetMigrationRequest([] { migrationRequestedInThisRun = false; });

const std::vector<std::string> kTestRecipeClassNames = {
    kHTNoTestRecipe,
    "HTWallpaperStyleRecipe",
    "HTIconRelayoutRecipe",
    "HTBulletinRecipe",
    "HTRenderOverlayRecipe",
    "HTBulletinTourRecipe",
    "HTDataProviderRecipe",
    "HTModalAlertRecipe",
    "HTDismissEmergencyCallRecipe",
    "HTPasscodeAlertRecipe",
    "HTIconListScrollingRecipe",
    "HTBadgeCountRecipe",
    "HTSIMLockPasscodeRecipe",
    "HTMiniAlertItemTestRecipe",
    "HTOmnibusAlertItemTestRecipe",
    "HTClientAlertItemTestRecipe",
    "HTActivateApplicationTestRecipe",
    "HTThermalTrapRecipe",
    "HTAurigaAlertRecipe",
    "HTMosaicOrientationTestRecipe",
    "HTWindowManagerTestRecipe",
    "HTMosaicAppsTestRecipe",
    "HTLockScreenContentShiftRecipe",
    "HTWidgetLaunchStatsTestRecipe",
    "HTSnapshotTestRecipe",
    "HTReachabilityTestRecipe",
    "HTWidgetDebuggingTestRecipe",
    "HTRaiseToListenTestRecipe",
    "HTWidgetHandlingBulletinViewControllerTestRecipe",
    "HTFakeMelodeonRestoreTestRecipe",
    "HTSMSClass0AlertTestRecipe",
    "HTBiometricEventsTestRecipe",
    "HTInsecureDrawingAlertItemTestRecipe",
    "HTFullScreenOcclusionTestRecipe",
    "HTBatteryDeviceControllerTestRecipe",
    "HTSideSwitcherRecipe",
    "HTWipeSnapshotManifestTestRecipe",
    "HTStatusBarStyleOverridesAssertionTestRecipe",
    "HTBlockWorkspaceQueueTestRecipe",
    "HTSoftwareUpdateAuthenticationAlertRecipe",
    "HTRebootRecipe",
    "HTAdvanceDateOverrideTestRecipe",
    "HTComposedWallpaperTestRecipe",
    "HTLogoutProgressTestRecipe",
};

std::string classNameOfRecipe(const std::shared_ptr<HTTestRecipe>& recipe)
{
    auto object = dynamic_cast<const FNObject*>(recipe.get());
    return object ? object->className() : std::string();
}

std::shared_ptr<HTPrototypingDefaults> prototypingDefaults()
{
    return HTDefaults::localDefaults()->prototypingDefaults();
}

} // namespace

HTPrototypeController::~HTPrototypeController() = default;

std::shared_ptr<HTPrototypeController>& HTPrototypeController::instance()
{
    // Never destroyed: it lives to the end of the process, and its window must not outlive the
    // toolkit's list of windows at exit.
    static auto* controller = new std::shared_ptr<HTPrototypeController>();
    return *controller;
}

std::shared_ptr<HTPrototypeController> HTPrototypeController::sharedInstance()
{
    static const FNProcessStateReset reset([] { FNProcessState::retire(std::exchange(instance(), nullptr)); });
    if (!instance()) {
        auto controller = std::make_shared<HTPrototypeController>();
        instance() = controller;
        controller->_init();
        reloadDefaults();
    }
    return instance();
}

void HTPrototypeController::reloadDefaults()
{
    prototypingEnabled = HTPlatformController::sharedInstance()->isInternalInstall() &&
                         FNClassRegistry::hasClass("TNSettingsController") && prototypingDefaults()->allowPrototypeSettings();
    FNQueue::main()->async([] {
        if (auto controller = instance())
            controller->_configureForDefaults();
    });
}

void HTPrototypeController::migrateSettings()
{
    migrationRequestedInThisRun = true;
    prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);
}

bool HTPrototypeController::isPrototypingEnabled()
{
    return prototypingEnabled;
}

void HTPrototypeController::_init()
{
    auto self = std::static_pointer_cast<HTPrototypeController>(shared_from_this());
    rootSettings_ = _PWSettings::settingsFromArchiveFile<HTRootSettings>(kRootSettingsArchive, nullptr);
    if (rootSettings_) {
        auto defaults = prototypingDefaults();
        if (defaults->prototypeSettingsNeedsMigration() && !migrationRequestedInThisRun &&
            HTDefaults::localDefaults()->store()->valuesAreFromAnOlderCopy()) {
            // The flag may have been spent after that copy was written: migrating again would reset
            // what the user tuned since and put it over the archive the first migration kept.
            FNLog("The settings migration flag comes from an older copy of the defaults; the settings are not migrated again");
            defaults->setPrototypeSettingsNeedsMigration(false);
        } else if (defaults->prototypeSettingsNeedsMigration()) {
            rootSettings_->archiveToFile(kPreviousRootSettingsArchive, nullptr);
            rootSettings_->restoreDefaultValues();
            rootSettings_->archiveToFile(kRootSettingsArchive, nullptr);
            defaults->setPrototypeSettingsNeedsMigration(false);
        }
    } else {
        // Until an archive exists the migration flag stays as it is.
        rootSettings_ = _PWSettings::withDefaultValues<HTRootSettings>();
    }
    rootSettings_->addKeyObserver(self);
    hasPreviousSettings_ = _PWSettings::settingsFromArchiveFile<HTRootSettings>(kPreviousRootSettingsArchive, nullptr) != nullptr;
    testRecipeClassNames_ = kTestRecipeClassNames;
    HTRegisterTestRecipeClasses();
    rootSettings_->animationSettings()->addKeyObserver(self);
    GWUIAnimationFactory::setGlobalSlowDownFactor(rootSettings_->animationSettings()->slowDownFactor());
    if (_HTFallbackSettingsHelper::useFallbackSettingsHelperOnThisDevice()) {
        fallbackHelper_ = std::make_shared<_HTFallbackSettingsHelper>();
        if (isPrototypingEnabled())
            HTVolumePressBandits::sharedInstance()->addVolumePressBandit(fallbackHelper_);
    }
    // Every prototyping key begins with "HTPrototype"; a change of any of them reloads.
    defaultsObservation_ = HTDefaults::localDefaults()->store()->observeKeys(
        prototypingDefaults()->boundKeys(), FNQueue::main(), [](const std::string&, const FNValue&) { reloadDefaults(); });
}

void HTPrototypeController::_configureForDefaults()
{
    auto bandits = HTVolumePressBandits::sharedInstance();
    auto self = std::static_pointer_cast<HTPrototypeController>(shared_from_this());
    if (isPrototypingEnabled()) {
        if (fallbackHelper_)
            bandits->addVolumePressBandit(fallbackHelper_);
        bandits->addVolumePressBandit(self);
        // A recipe kept while prototyping was off takes the presses again.
        if (activeTestRecipe_)
            bandits->addVolumePressBandit(activeTestRecipe_);
        _changeActiveTestRecipeIfNecessary();
    } else {
        if (fallbackHelper_)
            bandits->removeVolumePressBandit(fallbackHelper_);
        bandits->removeVolumePressBandit(self);
        if (activeTestRecipe_)
            bandits->removeVolumePressBandit(activeTestRecipe_);
        _tearDownSettingsWindow();
    }
    _updateEventRouters();
}

void HTPrototypeController::_tearDownSettingsWindow()
{
    if (showingSettings_) {
        // Nothing is left to show, so nothing may keep the screen lit for it.
        HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(false, kShowingSettingsReason);
        showingSettings_ = false;
        showingSettingsForFallback_ = false;
    }
    if (settingsWindow_)
        settingsWindow_->setHidden(true);
    settingsWindow_.reset();
    settingsController_.reset();
}

void HTPrototypeController::showOrHide()
{
    if (showingSettings_)
        _hideSettings();
    else
        _showSettings();
}

void HTPrototypeController::showSettingsForFallback()
{
    showingSettingsForFallback_ = true;
    _showSettings();
}

void HTPrototypeController::handleVolumeIncrease()
{
    if (showingSettingsForFallback_)
        return;
    if (showingSettings_ || activeTestRecipe_)
        _hideSettings();
    else
        _showSettings();
}

void HTPrototypeController::handleVolumeDecrease()
{
    if (!showingSettingsForFallback_ && (showingSettings_ || activeTestRecipe_))
        _hideSettings();
}

FNRect HTPrototypeController::_offscreenFrame()
{
    FNRect frame = PWScreen::mainScreen()->_referenceBounds();
    frame.origin.y += frame.height();
    return frame;
}

void HTPrototypeController::_showSettings()
{
    std::weak_ptr<HTPrototypeController> weakSelf = std::static_pointer_cast<HTPrototypeController>(shared_from_this());
    if (!settingsController_) {
        settingsController_ = std::make_shared<TNSettingsController>(rootSettings_, HTRootSettings::settingsControllerModule());
        settingsController_->setDismissButton(PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Done, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_hideSettings();
        }));
    }
    if (!settingsWindow_) {
        settingsWindow_ = std::make_shared<HTSecureWindow>(PWScreen::mainScreen(), "PrototypeController");
        settingsWindow_->setWindowLevel(PWHearthLockScreenWindowLevel + 50);
        settingsWindow_->setFrame(_offscreenFrame());
        settingsWindow_->setAlpha(rootSettings_->settingsAlpha());
    }
    settingsWindow_->setHidden(false);
    // The screens slide up from below the screen.
    std::weak_ptr<HTSecureWindow> weakWindow = settingsWindow_;
    GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(kSlideDuration), [weakWindow] {
        if (auto window = weakWindow.lock())
            window->setFrame(PWScreen::mainScreen()->_referenceBounds());
    });
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(true, kShowingSettingsReason);
    showingSettings_ = true;
}

void HTPrototypeController::_hideSettings()
{
    rootSettings_->archiveToFile(kRootSettingsArchive, nullptr);
    if (settingsWindow_) {
        std::weak_ptr<HTPrototypeController> weakSelf = std::static_pointer_cast<HTPrototypeController>(shared_from_this());
        std::weak_ptr<HTSecureWindow> weakWindow = settingsWindow_;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDuration(kSlideDuration),
            [weakWindow] {
                if (auto window = weakWindow.lock())
                    window->setFrame(_offscreenFrame());
            },
            [weakSelf, weakWindow](bool) {
                auto self = weakSelf.lock();
                auto window = weakWindow.lock();
                // Shown again while it slid away: it stays.
                if (self && window && !self->showingSettings_)
                    window->setHidden(true);
            });
    }
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(false, kShowingSettingsReason);
    showingSettings_ = false;
    showingSettingsForFallback_ = false;
}

void HTPrototypeController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key)
{
    if (settings == rootSettings_) {
        if (key == "preventLockover")
            _updatePreventingLockover();
        else if (key == "settingsAlpha" && settingsWindow_)
            settingsWindow_->setAlpha(rootSettings_->settingsAlpha());
        else if (key == "testRecipeClassName")
            _changeActiveTestRecipeIfNecessary();
    } else if (settings == rootSettings_->animationSettings() && key == "slowDownFactor") {
        GWUIAnimationFactory::setGlobalSlowDownFactor(rootSettings_->animationSettings()->slowDownFactor());
    }
}

void HTPrototypeController::_updatePreventingLockover()
{
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(rootSettings_->preventLockover(),
                                                                           kPreventLockoverReason);
}

void HTPrototypeController::_changeActiveTestRecipeIfNecessary()
{
    const std::string name = rootSettings_->testRecipeClassName();
    const bool none = name == kHTNoTestRecipe || name == kHTNoTestRecipeOfOlderArchives;
    const std::string wanted = !none && FNClassRegistry::hasClass(name) ? name : std::string();
    if (wanted == classNameOfRecipe(activeTestRecipe_))
        return;
    // A name of no class, or of a class that is no recipe, runs nothing.
    setActiveTestRecipe(wanted.empty() ? nullptr : FNInstantiateClassNamed<HTTestRecipe>(wanted));
}

void HTPrototypeController::setActiveTestRecipe(std::shared_ptr<HTTestRecipe> recipe)
{
    if (recipe == activeTestRecipe_)
        return;
    auto bandits = HTVolumePressBandits::sharedInstance();
    if (activeTestRecipe_)
        bandits->removeVolumePressBandit(activeTestRecipe_);
    activeTestRecipe_ = std::move(recipe);
    if (activeTestRecipe_)
        bandits->addVolumePressBandit(activeTestRecipe_);
    _updateEventRouters();
}

bool HTPrototypeController::_restorePreviousSettings()
{
    FNError error;
    if (rootSettings_->restoreFromArchiveFile(kPreviousRootSettingsArchive, &error)) {
        FNLog("%s Success.", "-[HTPrototypeController _restorePreviousSettings]");
        return true;
    }
    FNLog("%s Didn't work: %@", "-[HTPrototypeController _restorePreviousSettings]", error.description);
    return false;
}
