/*
 * Creates, activates and tears down one scene at a time for the login application, and keeps the
 * shell's wallpaper style and keyboard focus in step with it. A launch replaces a scene that is
 * not yet active, caches the orientation, activates, and installs the focus deferral once
 * activation has finished. Changes of the client settings come back through the scene delegate
 * calls and go through a lazily built diff inspector to the wallpaper or to the owner's delegate.
 * When the scene deactivates, the state kept for it is cleared first and the delegate told last.
 * Two flags drive the focus: what the owner wants, and what is installed at present.
 */
#include "login/HTLoginAppSceneHoster.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDigest.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTSUILoginUISceneClientSettings.h"
#include "keelson/KLSEventFocusManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWScreen.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <unistd.h>

namespace {

// The request and the removal of the wallpaper style must pass the same priority and the same two
// variants, or the removal would not match what was requested.
constexpr int kLoginHosterWallpaperPriority = 1;
constexpr int kLoginHosterHomeVariant = 1;
constexpr int kLoginHosterLockVariant = 0;
// Above the car screen's deferral of the same source (priority 0).
constexpr int kLoginHosterDeferralPriority = 10;

// Whose keyboard focus the hoster defers: the shell's, on every display.
std::shared_ptr<KLSEventFocusDeferralProperties> loginHosterShellSource()
{
    // Both installing and removing a deferral name this same source and priority, so a change to
    // either value has to reach both.
    return KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(
        kSHSystemApplicationBundleIdentifier, static_cast<std::int32_t>(::getpid()), std::string(), 0);
}

} // namespace

std::shared_ptr<SHSceneClientSettings> HTLoginAppSceneSpecification::newClientSettings() const
{
    // sceneConfigureInitialClientSettings and sceneDidUpdateClientSettingsWithDiff cast to this
    // type. With another type here the casts would give null, and the changes the login
    // application publishes would be dropped.
    return std::make_shared<HTSUILoginUISceneClientSettings>();
}

HTLoginAppSceneHoster::HTLoginAppSceneHoster() : sceneWorkspace_(SHUISceneWorkspace::workspaceWithIdentifier(kWorkspaceIdentifier)) {}

// Looked up on every call and not kept, so callers check for null each time.
std::shared_ptr<HTApplication> HTLoginAppSceneHoster::loginApp()
{
    return HTApplicationController::sharedInstance()->loginApplication();
}

void HTLoginAppSceneHoster::launchLoginAppWithCompletion(LaunchCompletion completion)
{
    // With an active scene nothing is launched: the completion gets false and no error, at once
    // and before this method returns.
    if (loginScene_ && loginScene_->isActive()) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    if (loginScene_) {
        // One that is still coming up is replaced by the new one.
        sceneWorkspace_->destroyScene(loginScene_);
        loginScene_ = nullptr;
    }
    // Each launch gets a new random identifier under the same bundle identifier and scene name,
    // which tells one launch's scene from the next.
    SHUISceneClientIdentity identity{kHTLoginAppBundleIdentifier, FNRandomUUIDString()};
    loginScene_ = sceneWorkspace_->createSceneWithNameSpecificationClientIdentity(
        kSceneName, std::make_shared<HTLoginAppSceneSpecification>(), identity);
    // Done here and not in the constructor, because shared_from_this works only once a shared_ptr
    // owns the hoster.
    loginScene_->setDelegate(std::static_pointer_cast<HTLoginAppSceneHoster>(shared_from_this()));
    auto shell = Hearth::sharedApplicationIfExists();
    // Kept in the member because sceneConfigureInitialClientSettings gives the client the same
    // orientation that the lambda below puts into the scene's settings. Without a shell it is 1;
    // after the scene ends it goes back to 0.
    cachedActivationOrientation_ = shell ? shell->activeInterfaceOrientation() : 1;
    const int orientation = cachedActivationOrientation_;
    loginScene_->updateSettings([orientation](SHSceneSettings& settings) {
        settings.addIgnoreOcclusionReason(kIgnoreOcclusionReason);
        settings.setInterfaceOrientation(orientation);
        settings.setFrame(PWScreen::mainScreen()->_referenceBounds());
    });
    std::weak_ptr<HTLoginAppSceneHoster> weak = std::static_pointer_cast<HTLoginAppSceneHoster>(shared_from_this());
    // Holds the hoster weakly, so a pending activation does not keep it alive. The caller's
    // completion runs even if the hoster has gone by then.
    loginScene_->activateWithCompletion([weak, completion](bool success, std::optional<FNError> error) {
        FN_ASSERT(FNQueue::main()->isCurrent(), "The login scene's activation must finish on the main queue");
        // Focus can be deferred only to an active scene, so an owner that asked for it before or
        // during the launch gets it here.
        if (auto self = weak.lock())
            self->_updateHIDEventDeferralsIfNecessary();
        if (completion)
            completion(success, std::move(error));
    });
    // Requested without waiting for the activation's result; sceneDidDeactivateWithError withdraws
    // it.
    _requestLoginAppWallpaperStyle();
}

void HTLoginAppSceneHoster::killLoginApp()
{
    // The member is emptied before the scene is destroyed, so code that runs during the
    // destruction already finds no login scene.
    if (auto scene = std::exchange(loginScene_, nullptr))
        sceneWorkspace_->destroyScene(scene);
    cachedActivationOrientation_ = 0;
    _removeHIDEventDeferralOfEndedScene();
}

// Clears only the installed flag and leaves deferHIDEvents_ as the owner set it. With wanted and
// installed both true, the end of the scene leaves true and false; the next activation sees the
// difference and installs the deferral again.
void HTLoginAppSceneHoster::_removeHIDEventDeferralOfEndedScene()
{
    // The deferral pointed at a process that no longer shows the login scene: the shell takes
    // its keys back until the next scene is up.
    if (!hidEventDeferralsInstalled_)
        return;
    KLSEventFocusManager::sharedInstance()->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
        loginHosterShellSource(), nullptr, kLoginHosterDeferralPriority);
    hidEventDeferralsInstalled_ = false;
}

void HTLoginAppSceneHoster::updateSettingsWithTransitionBlockCompletion(
    const std::function<std::shared_ptr<FNObject>(SHSceneSettings&)>& block, std::function<void(bool)> completion)
{
    // Without a scene the block never runs, and the completion gets false before this method
    // returns.
    if (!loginScene_) {
        if (completion)
            completion(false);
        return;
    }
    loginScene_->updateSettingsWithTransitionBlock(block, std::move(completion));
}

std::shared_ptr<PWView> HTLoginAppSceneHoster::contentView() const
{
    // The view comes from the current scene, so after a relaunch the owner has to ask for it
    // again.
    return loginScene_ ? loginScene_->contentView() : nullptr;
}

std::optional<std::string> HTLoginAppSceneHoster::hostedAppBundleID() const
{
    if (!loginScene_)
        return std::nullopt;
    return loginScene_->clientIdentity().bundleIdentifier;
}

std::optional<std::string> HTLoginAppSceneHoster::hostedSceneIdentifier() const
{
    if (!loginScene_)
        return std::nullopt;
    return loginScene_->clientIdentity().identifier;
}

void HTLoginAppSceneHoster::setDeferHIDEvents(bool defer)
{
    if (defer == deferHIDEvents_)
        return;
    deferHIDEvents_ = defer;
    _updateHIDEventDeferralsIfNecessary();
}

// Brings the installed deferral in line with the owner's wish and returns early when they already
// agree. It is called when the wish changes and when an activation finishes, since either can be
// the last condition to be met.
void HTLoginAppSceneHoster::_updateHIDEventDeferralsIfNecessary()
{
    if (deferHIDEvents_ == hidEventDeferralsInstalled_)
        return;
    auto source = loginHosterShellSource();
    // Stays at -1 when there is no scene or no running process for its bundle identifier. With
    // several processes the first one listed is taken.
    std::int32_t pid = -1;
    if (auto bundleID = hostedAppBundleID()) {
        auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(*bundleID);
        if (!processes.empty())
            pid = processes.front()->pid();
    }
    auto focus = KLSEventFocusManager::sharedInstance();
    // The test of loginScene_ also guarantees that hostedAppBundleID has a value when it is
    // dereferenced below.
    if (deferHIDEvents_ && pid >= 0 && loginScene_ && loginScene_->isActive()) {
        focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
            source,
            KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(*hostedAppBundleID(), pid, std::string(), 0),
            kLoginHosterDeferralPriority);
        hidEventDeferralsInstalled_ = true;
        return;
    }
    // Reached when the owner no longer wants the deferral, and also when it does but the process
    // or the active scene is lacking. In that second case the installed flag stays false, so the
    // next call tries again.
    focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(source, nullptr, kLoginHosterDeferralPriority);
    hidEventDeferralsInstalled_ = false;
}

void HTLoginAppSceneHoster::_requestLoginAppWallpaperStyle()
{
    auto app = loginApp();
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!app || !wallpaper)
        return;
    const HTWallpaperStyle style = app->wallpaperStyle();
    for (int variant : {kLoginHosterHomeVariant, kLoginHosterLockVariant})
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kLoginHosterWallpaperPriority, variant, nullptr);
}

// Needs no login application, unlike the request, so the style can be withdrawn even when loginApp
// returns null.
void HTLoginAppSceneHoster::_removeLoginAppWallpaperStyle()
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper)
        return;
    for (int variant : {kLoginHosterHomeVariant, kLoginHosterLockVariant})
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kLoginHosterWallpaperPriority, variant, nullptr);
}

void HTLoginAppSceneHoster::sceneConfigureInitialClientSettings(const std::shared_ptr<SHUIScene>&,
                                                                const std::shared_ptr<SHSceneClientSettings>& settings)
{
    if (!settings)
        return;
    // Reads the value cached by launchLoginAppWithCompletion, which therefore has to be set before
    // the scene is activated.
    settings->setInterfaceOrientation(cachedActivationOrientation_);
    if (auto app = loginApp())
        settings->setBackgroundStyle(static_cast<int>(HTAppBackgroundStyleForWallpaperStyle(static_cast<unsigned>(app->wallpaperStyle()))));
    // 1 is the mode for which the login window's wantsLockScreenIdleTimer answers true.
    if (auto login = std::dynamic_pointer_cast<HTSUILoginUISceneClientSettings>(settings))
        login->setIdleTimerMode(1);
}

// Built on first use because the observers need a weak pointer to the hoster, which the
// constructor cannot provide. The hoster owns the inspector and the inspector owns the blocks, so
// a strong capture would form a cycle and neither would be freed.
HTSUILoginUISceneClientSettingsDiffInspector& HTLoginAppSceneHoster::appClientSettingsDiffInspector()
{
    if (appClientSettingsDiffInspector_)
        return *appClientSettingsDiffInspector_;
    appClientSettingsDiffInspector_ = std::make_shared<HTSUILoginUISceneClientSettingsDiffInspector>();
    std::weak_ptr<HTLoginAppSceneHoster> weak = std::static_pointer_cast<HTLoginAppSceneHoster>(shared_from_this());
    // Each observer gets the login application's settings, when they are of its kind.
    const auto updated = [](const std::shared_ptr<FNObject>& context) -> std::shared_ptr<HTSUILoginUISceneClientSettings> {
        auto change = std::dynamic_pointer_cast<HTLoginAppClientSettingObserverContext>(context);
        return change ? change->updatedClientSettings() : nullptr;
    };
    appClientSettingsDiffInspector_->observeBackgroundStyleWithBlock([weak, updated](const std::shared_ptr<FNObject>& context) {
        auto self = weak.lock();
        auto settings = updated(context);
        if (!self || !settings)
            return;
        // Copied out as a number, so the animation block depends neither on the settings object
        // nor on a strong reference to the hoster.
        const int backgroundStyle = settings->backgroundStyle();
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            nullptr,
            [weak, backgroundStyle] {
                auto hoster = weak.lock();
                auto app = hoster ? HTLoginAppSceneHoster::loginApp() : nullptr;
                // The style is requested again only when the application reports true for the new
                // background style.
                if (app && app->setWallpaperStyleForBackgroundStyle(backgroundStyle))
                    hoster->_requestLoginAppWallpaperStyle();
            },
            nullptr);
    });
    // This observer and the two after it pass the new value straight on and store nothing; without
    // a living delegate the change is dropped.
    appClientSettingsDiffInspector_->observeIdleTimerModeWithBlock([weak, updated](const std::shared_ptr<FNObject>& context) {
        auto self = weak.lock();
        auto settings = updated(context);
        if (auto delegate = self ? self->delegate() : nullptr; delegate && settings)
            delegate->sceneUpdatedIdleTimerMode(settings->idleTimerMode());
    });
    appClientSettingsDiffInspector_->observeStatusBarUserNameOverrideWithBlock([weak, updated](const std::shared_ptr<FNObject>& context) {
        auto self = weak.lock();
        auto settings = updated(context);
        if (auto delegate = self ? self->delegate() : nullptr; delegate && settings)
            delegate->sceneUpdatedStatusBarUserName(settings->statusBarUserNameOverride());
    });
    appClientSettingsDiffInspector_->observeRotationModeWithBlock([weak, updated](const std::shared_ptr<FNObject>& context) {
        auto self = weak.lock();
        auto settings = updated(context);
        if (auto delegate = self ? self->delegate() : nullptr; delegate && settings)
            delegate->sceneUpdatedRotationMode(settings->rotationMode());
    });
    return *appClientSettingsDiffInspector_;
}

void HTLoginAppSceneHoster::sceneDidUpdateClientSettingsWithDiff(const std::shared_ptr<SHUIScene>& scene,
                                                                 const std::shared_ptr<SHSSettingsDiff>& diff)
{
    auto context = std::make_shared<HTLoginAppClientSettingObserverContext>();
    auto serverScene = scene ? scene->serverScene() : nullptr;
    context->setScene(serverScene);
    // Without a server scene the context stays empty. The inspector still runs, but each observer
    // finds no updated settings and returns.
    if (serverScene) {
        context->setSettings(serverScene->settings());
        context->setUpdatedClientSettings(std::dynamic_pointer_cast<HTSUILoginUISceneClientSettings>(serverScene->clientSettings()));
    }
    appClientSettingsDiffInspector().inspectDiffWithContext(diff, context);
}

void HTLoginAppSceneHoster::sceneDidDeactivateWithError(const std::shared_ptr<SHUIScene>& scene, const std::optional<FNError>& error)
{
    cachedActivationOrientation_ = 0;
    // Only the current scene is destroyed here; one that was replaced or killed has already been
    // destroyed by the method that did so.
    if (scene && scene == loginScene_) {
        sceneWorkspace_->destroyScene(scene);
        loginScene_ = nullptr;
    }
    _removeLoginAppWallpaperStyle();
    _removeHIDEventDeferralOfEndedScene();
    // Must stay last: a delegate that launches again from this call then starts with no scene.
    // Cleaning up afterwards would reset the new launch's orientation and remove its wallpaper
    // style.
    if (auto delegate = delegate_.lock())
        delegate->sceneDeactivatedWithError(error);
}

std::string HTLoginAppSceneHoster::description() const
{
    return FNFormat("<HTLoginAppSceneHoster:%p scene %@ defer %d installed %d>", static_cast<const void*>(this),
                    loginScene_ ? loginScene_->description() : std::string("none"), deferHIDEvents_ ? 1 : 0,
                    hidEventDeferralsInstalled_ ? 1 : 0);
}
