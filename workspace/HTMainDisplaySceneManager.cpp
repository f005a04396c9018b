#include "workspace/HTMainDisplaySceneManager.h"

#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTSideAppState.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSystemApp.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"

#include <algorithm>
#include <cmath>

namespace {

// Launch-image expirations further ahead than this (100 years of 365 days) are not kept.
constexpr double kMaximumDefaultPNGExpirationInterval = 3153600000.0;

// A scene drawn by an application other than the shell.
bool isOtherApplicationScene(const std::shared_ptr<SHScene>& scene)
{
    const auto& client = scene->clientProcess();
    return client && client->isApplicationProcess() && client->bundleIdentifier() != kSHSystemApplicationBundleIdentifier;
}

} // namespace

HTMainDisplaySceneManager::HTMainDisplaySceneManager(std::shared_ptr<HTWorkspaceDefaults> defaults)
    : HTMainDisplaySceneManager(SHDisplayManager::mainDisplay(), std::move(defaults))
{
}

HTMainDisplaySceneManager::HTMainDisplaySceneManager(std::shared_ptr<SHSDisplay> display,
                                                     std::shared_ptr<HTWorkspaceDefaults> defaults)
    : HTSceneManager(std::move(display)),
      defaults_(defaults ? std::move(defaults) : HTDefaults::localDefaults()->workspaceDefaults())
{
    // Absent keys read as none or 0 and numbers as integers; only what is no dictionary at all is
    // not a state.
    auto stored = defaults_->sideAppState();
    if (!stored.isNull() && !stored.isDictionary()) {
        FNLogError("Ignoring the saved side app state, which is not one: %@", stored);
        stored = FNValue();
    } else if (stored.isDictionary()) {
        const auto& identifier = stored[kHTSideAppStateAppIdentifierKey];
        const auto& style = stored[kHTSideAppStatePresentationStyleKey];
        const auto& width = stored[kHTSideAppStatePresentationWidthKey];
        if (!(identifier.isNull() || identifier.isString()) || !(style.isNull() || style.isNumber()) ||
            !(width.isNull() || width.isNumber()))
            FNLogError("Ignoring the saved side app state's values of the wrong type: %@", stored);
    }
    sideAppState_ = HTSideAppState::withSerializedState(stored);
    // The guard ends the observation before this object goes.
    appSwitcherQuitObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTAppSwitcherQuitAppNotification", nullptr, nullptr,
        [this](const auto& notification) { _appKilledInAppSwitcher(notification->userInfo()); });
}

HTMainDisplaySceneManager::~HTMainDisplaySceneManager() = default;

std::shared_ptr<HTMainDisplaySceneManager> HTMainDisplaySceneManager::sharedInstance()
{
    return HTSceneManagerCoordinator::mainDisplaySceneManager();
}

std::shared_ptr<HTSideAppState> HTMainDisplaySceneManager::sideAppState()
{
    if (const auto& identifier = sideAppState_->sideAppIdentifier()) {
        auto entity = HTWorkspaceApplication::sharedEntityGenerator()(*identifier);
        if (!entity || !entity->supportsLayoutRole(HTLayoutRoleSide)) {
            // The remembered application is gone (or no longer fits beside another): its saved
            // state goes too, so it is not read back on every launch.
            sideAppState_ = HTSideAppState::initialState();
            defaults_->setSideAppState(FNValue());
        }
    }
    return sideAppState_;
}

void HTMainDisplaySceneManager::setSideAppState(const std::shared_ptr<HTSideAppState>& state)
{
    auto kept = state ? state->copy() : HTSideAppState::initialState();
    if (kept->isEqual(sideAppState_.get()))
        return;
    sideAppState_ = kept;
    defaults_->setSideAppState(kept->serializedState());
}

void HTMainDisplaySceneManager::_appKilledInAppSwitcher(const FNValue& userInfo)
{
    // An overlay side app is only hidden by the quit; a pinned one leaves a hole.
    const auto& quit = userInfo["HTAppSwitcherQuitAppBundleIdentifierKey"];
    const auto& identifier = sideAppState_->sideAppIdentifier();
    if (identifier && quit.isString() && quit.stringValue() == *identifier && sideAppState_->isPinned())
        setSideAppState(HTSideAppState::initialState());
}

int HTMainDisplaySceneManager::_hostingPolicyForScene(const std::shared_ptr<SHScene>& scene)
{
    return isOtherApplicationScene(scene) ? 1 : HTSceneManager::_hostingPolicyForScene(scene);
}

void HTMainDisplaySceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHScene>& scene, const std::vector<std::string>& diff, const std::shared_ptr<SHSceneClientSettings>&,
    const std::shared_ptr<FNObject>& transitionContext)
{
    if (pluginScenes().contains(scene) || daemonScenes().contains(scene)) {
        const bool levelChanged = std::ranges::any_of(diff, [](const std::string& key) {
            return key == SHSceneClientSettings::kPreferredLevelKey || key == SHSceneClientSettings::kPreferredSceneHostIdentifierKey;
        });
        if (levelChanged)
            _updateLevelForSceneTransitionContext(scene, transitionContext);
        return;
    }
    if (!isOtherApplicationScene(scene))
        return;
    const auto& bundleIdentifier = scene->clientProcess()->bundleIdentifier();
    auto controller = HTApplicationController::sharedInstanceIfExists();
    auto app = controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    for (const auto& key : diff)
        applicationDidUpdateClientSettingKey(key, scene, bundleIdentifier, app);
}

void HTMainDisplaySceneManager::applicationDidUpdateClientSettingKey(const std::string& key, const std::shared_ptr<SHScene>& scene,
                                                                     const std::string& bundleIdentifier,
                                                                     const std::shared_ptr<HTApplication>& app)
{
    using Keys = SHSceneClientSettings;
    const auto settings = scene->clientSettings();
    auto setDefault = [&](const FNValue& value, const char* defaultsKey) {
        HTApplication::setDefaultValueForKeyBundleIdentifier(value, defaultsKey, bundleIdentifier);
    };
    auto setState = [&](const FNValue& value, int setting) {
        if (app)
            app->setObjectForStateSetting(value, setting);
    };
    if (key == Keys::kStatusBarStyleKey) {
        setState(settings->statusBarStyle(), HTStateSettingStatusBarStyle);
    } else if (key == Keys::kStatusBarHiddenKey) {
        if (app)
            app->setFlagForStateSetting(GWSettingFlagForBool(settings->statusBarHidden()), HTStateSettingStatusBarHidden);
    } else if (key == Keys::kStatusBarContextIdentifierKey) {
        setState(settings->statusBarContextIdentifier(), HTStateSettingStatusBarWindowID);
    } else if (key == Keys::kControlCenterRevealModeKey) {
        setState(settings->controlCenterRevealMode(), HTStateSettingCcRevealMode);
    } else if (key == Keys::kNotificationCenterRevealModeKey) {
        setState(settings->notificationCenterRevealMode(), HTStateSettingNcRevealMode);
    } else if (key == Keys::kDefaultStatusBarStyleKey) {
        setDefault(settings->defaultStatusBarStyle(), HTDefaultStatusBarStyleKey);
    } else if (key == Keys::kDefaultStatusBarHiddenKey) {
        setDefault(settings->defaultStatusBarHidden(), HTDefaultStatusBarHiddenKey);
    } else if (key == Keys::kDefaultPNGNameKey) {
        if (auto name = settings->defaultPNGName())
            setDefault(*name, HTDefaultPNGNameKey);
    } else if (key == Keys::kDefaultPNGExpirationTimeKey) {
        const double expiration = settings->defaultPNGExpirationTime();
        if (expiration - FNDate::now().timeIntervalSinceReferenceDate < kMaximumDefaultPNGExpirationInterval)
            setDefault(expiration, kHTDefaultPNGExpirationAbsoluteTimeKey);
    } else if (key == Keys::kCompatibilityModeKey) {
        setDefault(settings->compatibilityMode() == 2 ? 1 : 0, HTClassicAppZoomedInKey);
    } else if (key == Keys::kIdleTimerDisabledKey) {
        const bool disabled = settings->idleTimerDisabled();
        const bool backgrounded = scene->settings()->isBackgrounded();
        FNLogDebug("Scene %@ is setting idleTimerDisabled to: %s%s", scene, disabled ? "YES" : "NO",
                   backgrounded ? " (ignoring because isBackgrounded)" : "");
        if (!backgrounded)
            HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(disabled);
    }
}

void HTMainDisplaySceneManager::_updateLevelForSceneTransitionContext(const std::shared_ptr<SHScene>& scene,
                                                                      const std::shared_ptr<FNObject>& transitionContext)
{
    const double preferred = scene->clientSettings()->preferredLevel();
    // NaN passes every comparison a clamp makes; a level that is no number is refused outright.
    if (!std::isfinite(preferred)) {
        FNLogError("Scene %@ asks for a level that is not a number (%f); it keeps its level", scene, preferred);
        return;
    }
    const double level = std::clamp(preferred, 0.0, SHSSceneLevelMaximum);
    if (level == scene->settings()->level())
        return;
    FNLogDebug("Scene %@ is changing level to: %f", scene, level);
    auto settings = scene->settings()->copy();
    settings->setLevel(level);
    sceneManager()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, transitionContext);
}

std::shared_ptr<HTSceneLayoutViewController> HTMainDisplaySceneManager::_newLayoutControllerForDisplay(
    const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTMainDisplaySceneLayoutViewController>(display);
}
