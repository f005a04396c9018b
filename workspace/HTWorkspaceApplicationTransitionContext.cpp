/*
 * Collects the entities of a transition under layout roles or an activating key, settles their
 * orientation and actions in finalize, then derives from them what each application's scene and
 * process are given. Finalize belongs before the scene transition context is built, because it
 * rewrites the action lists which that context copies. Scene identifiers and client settings
 * depend on the display, which falls back to the main one. The result block is separate state: it
 * runs at most once, and the destructor logs one that is still held.
 */
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include "layout/HTPIPController.h"

#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTProcessSettings.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSideAppState.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneClientSettings.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTActivityContinuationAction.h"
#include "workspace/HTWorkspaceTransitionLayoutDelegate.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>

namespace {
// Shares one map with the names of the layout roles, so it must differ from each of them.
constexpr const char* kActivatingKey = "activating";

using Applications = std::vector<std::shared_ptr<HTWorkspaceApplication>>;

// In key order, as the context lists its entities. Asked for dozens of times a launch: an entity
// says whether it is an application, cheaper than a cast that searches its class.
Applications applicationsAmong(const std::map<std::string, std::shared_ptr<HTWorkspaceEntity>>& entities)
{
    // The static cast relies on isApplicationEntity being true only for HTWorkspaceApplication and
    // classes derived from it; another class answering true would be read as the wrong type.
    Applications applications;
    for (const auto& [key, entity] : entities)
        if (entity && entity->isApplicationEntity())
            applications.push_back(std::static_pointer_cast<HTWorkspaceApplication>(entity));
    return applications;
}

std::shared_ptr<HTWorkspaceApplication> withBundleIdentifier(const Applications& applications, const std::string& identifier)
{
    for (const auto& application : applications)
        if (application->bundleIdentifier() == identifier)
            return application;
    return nullptr;
}

// The actions an application is activated with: continued activities as the toolkit's own action
// (marking the activation as a carryover), and the activation URL as an open-URL action once.
HTWorkspaceApplication::Actions finalizedActions(HTWorkspaceApplication& application)
{
    HTWorkspaceApplication::Actions actions;
    for (const auto& action : application.actions()) {
        if (action && action->actionType() == PWActionTypeActivityContinuation) {
            // Set even when the cast below fails, so the activation counts as a carryover
            // whichever form of the action is passed on.
            application.setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCarryover);
            if (auto ours = std::dynamic_pointer_cast<HTActivityContinuationAction>(action)) {
                actions.push_back(std::make_shared<PWActivityContinuationAction>(ours->settings()));
                // Skips the push at the end of the loop, which would deliver the activity a second
                // time in its unconverted form.
                continue;
            }
            FNLog("%s GWAction for continuation wasn't our expected type.", "-[HTWorkspaceApplicationTransitionContext finalize]");
        }
        actions.push_back(action);
    }
    const FNValue url = application.objectForActivationSetting(HTActivationSettingUrl);
    if (url.isString()) {
        // The application's own actions may already open this URL; a second action would ask for
        // it twice.
        const bool present = std::any_of(actions.begin(), actions.end(), [&](const auto& action) {
            auto open = std::dynamic_pointer_cast<PWOpenURLAction>(action);
            return open && open->url() == url.stringValue();
        });
        if (!present)
            actions.push_back(std::make_shared<PWOpenURLAction>(url.stringValue()));
    }
    return actions;
}

} // namespace

HTWorkspaceApplicationTransitionContext::~HTWorkspaceApplicationTransitionContext()
{
    // A requester left waiting for ever is a fault of whoever dropped the request; say so without
    // throwing out of a destructor.
    if (resultBlock_)
        FNLogError("request deallocated without executing result block");
}

void HTWorkspaceApplicationTransitionContext::setEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                     HTLayoutRole role)
{
    // Only this entity is taken off the activating key; a different one filed there stays and is
    // still what activatingEntity answers first.
    if (entity) {
        entity->setLayoutRole(role);
        _removeEntityForKeyIfItIs(kActivatingKey, entity.get());
    }
    setEntityForKey(entity, HTStringFromLayoutRole(role));
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplicationTransitionContext::entityForLayoutRole(HTLayoutRole role) const
{
    return entityForKey(HTStringFromLayoutRole(role));
}

void HTWorkspaceApplicationTransitionContext::setPreviousEntityForLayoutRole(
    const std::shared_ptr<HTWorkspaceEntity>& entity, HTLayoutRole role)
{
    const auto& key = HTStringFromLayoutRole(role);
    setPreviousEntityForKey(entity, key);
    // Read back because the map holds a copy: the role and the cleared process settings must land
    // on that copy and leave the caller's entity as it was.
    if (auto stored = previousEntityForKey(key)) {
        FN_ASSERT(stored != entity, "this entity is supposed to be a copy");
        stored->setLayoutRole(role);
        // What a previous launch asked of its process is not carried into the next.
        if (auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(stored))
            application->clearProcessSettings();
    }
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplicationTransitionContext::previousEntityForLayoutRole(
    HTLayoutRole role) const
{
    return previousEntityForKey(HTStringFromLayoutRole(role));
}

void HTWorkspaceApplicationTransitionContext::setApplicationForLayoutRole(
    const std::shared_ptr<HTWorkspaceEntity>& application, HTLayoutRole role)
{
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(application))
        setEntityForLayoutRole(application, role);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::applicationForLayoutRole(
    HTLayoutRole role) const
{
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(entityForLayoutRole(role));
}

void HTWorkspaceApplicationTransitionContext::setActivatingEntity(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    setEntityForKey(entity, kActivatingKey);
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplicationTransitionContext::activatingEntity() const
{
    // Example: an entity filed as activating and then placed as primary has lost the activating
    // key, so this lookup finds nothing and the next one returns it.
    if (auto entity = entityForKey(kActivatingKey))
        return entity;
    if (auto primary = entityForLayoutRole(HTLayoutRolePrimary))
        return primary;
    return entityForLayoutRole(HTLayoutRoleSide);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::previousApplicationForLayoutRole(
    HTLayoutRole role) const
{
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(previousEntityForLayoutRole(role));
}

Applications HTWorkspaceApplicationTransitionContext::applications() const
{
    return applicationsAmong(_entitiesByKey());
}

Applications HTWorkspaceApplicationTransitionContext::previousApplications() const
{
    return applicationsAmong(_previousEntitiesByKey());
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::applicationForBundleID(
    const std::string& bundleIdentifier) const
{
    return withBundleIdentifier(applications(), bundleIdentifier);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::previousApplicationForBundleID(
    const std::string& bundleIdentifier) const
{
    return withBundleIdentifier(previousApplications(), bundleIdentifier);
}

void HTWorkspaceApplicationTransitionContext::setActivatingApplication(const std::shared_ptr<HTWorkspaceEntity>& application)
{
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(application))
        setActivatingEntity(application);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::activatingApplication() const
{
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(activatingEntity());
}

void HTWorkspaceApplicationTransitionContext::sendActivationResultErrorCode(int code)
{
    if (sentActivationResult_)
        return;
    // Raised before the block runs, so a call made from inside the block returns at the check
    // above. With codes 0 and then 5, the block gets 0 and 5 is dropped. A code sent while no
    // block is set uses up the one result as well.
    sentActivationResult_ = true;
    if (auto block = std::move(resultBlock_)) {
        // A moved-from std::function is left in an unspecified state, so it is emptied by hand;
        // the destructor and hasResultBlock test it.
        resultBlock_ = nullptr;
        block(code);
    }
}

std::shared_ptr<SHSDisplay> HTWorkspaceApplicationTransitionContext::_display() const
{
    if (auto display = HTWorkspaceTransitionContext::display())
        return display;
    return SHDisplayManager::mainDisplay();
}

void HTWorkspaceApplicationTransitionContext::finalize()
{
    if (isFinalized())
        return;
    int orientation = interfaceOrientation_ ? interfaceOrientation_ : preferredInterfaceOrientation_;
    // With no orientation named, the user's rotation lock holds whatever can stand in it; the
    // layout before may stand otherwise (an application that could not turn to the lock).
    const auto locks = HTOrientationLockManager::sharedInstance();
    // Worked out before the fallback to the previous layout, so both values can be set: the lock
    // is tried first, and the previous orientation remains for an entity that does not take it.
    const int locked = !orientation && locks->isUserLocked() ? locks->userLockOrientation() : 0;
    if (!orientation)
        if (auto previous = previousLayoutState())
            orientation = previous->interfaceOrientation();
    auto display = _display();
    if ((orientation || locked) && display && display->isMainDisplay())
        for (const auto& entity : entities()) {
            // An application's setter ignores an unsupported orientation, which is why the value
            // is read back below. Example: lock 3, previous layout 1. An application that supports
            // 3 reads back 3 and keeps it; one that supports only 1 reads back something else and
            // is given 1.
            if (locked)
                entity->_setMainDisplayPreferredInterfaceOrientation(locked);
            if (orientation && (!locked || entity->_mainDisplayPreferredInterfaceOrientation() != locked))
                entity->_setMainDisplayPreferredInterfaceOrientation(orientation);
        }
    // The converted list is stored back on the entity, where sceneTransitionContextForApplication
    // later copies it from.
    for (const auto& application : applications())
        application->setActions(finalizedActions(*application));
    HTWorkspaceTransitionContext::finalize();
}

std::string HTWorkspaceApplicationTransitionContext::sceneIdentifierForApplication(const HTWorkspaceApplication& application) const
{
    return application.application() ? application.application()->sceneIdentifierForDisplay(_display())
                                     : application.bundleIdentifier();
}

std::shared_ptr<SHSceneSettings> HTWorkspaceApplicationTransitionContext::sceneSettingsForApplication(
    const HTWorkspaceApplication& application)
{
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneIdentifierForApplication(application));
    // Works on a copy, so the live scene's settings are not touched here and whatever is not set
    // below carries over. An application without a scene starts from default settings.
    auto settings = scene && scene->settings() ? scene->settings()->copy() : std::make_shared<SHSceneSettings>();
    auto state = layoutState();
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(state);
    // An overlaid side application is put at level 2, above the level 1 of the others; a side
    // application in another style stays at 1.
    const bool overlaidSide = application.layoutRole() == HTLayoutRoleSide && main && main->sideAppState() &&
                              main->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay;
    settings->setBackgrounded(background_);
    const auto& app = application.application();
    const bool hidden = app && app->hasTag("hidden");
    FNRect frame;
    // A hidden application in the background takes the display's whole bounds and the delegate is
    // not asked. In other cases the delegate decides, and without one the frame stays
    // default-constructed.
    if (background_ && hidden) {
        if (auto display = _display())
            frame = display->referenceBounds();
    } else if (auto* delegate = layoutDelegate()) {
        // The delegate takes a mutable shared pointer, hence the casts; shared_from_this needs an
        // entity owned by a shared_ptr, so one built on the stack cannot be passed.
        frame = delegate->transitionContextReferenceFrameForEntity(
            *this, std::const_pointer_cast<HTWorkspaceApplication>(
                       std::static_pointer_cast<const HTWorkspaceApplication>(application.shared_from_this())));
    }
    settings->setFrame(frame);
    settings->setLevel(overlaidSide ? 2.0 : 1.0);
    // No car display is ever active here, so no reason to ignore occlusions is kept.
    settings->setIgnoringOcclusions(false);
    // The forced orientation comes first, then the layout's for a mosaic capable element, then the
    // application's own. If all give 0, the orientation copied from the scene is kept.
    int orientation = interfaceOrientation_;
    if (!orientation && state && application.hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable))
        orientation = state->interfaceOrientation();
    if (!orientation)
        orientation = application.preferredInterfaceOrientationOnDisplay(_display());
    if (orientation)
        settings->setInterfaceOrientation(orientation);
    auto display = _display();
    // Written in every case, so a true value copied from the scene does not outlive a move off the
    // main display.
    settings->setDeviceOrientationEventsEnabled(display && display->isMainDisplay() && app && app->mainSceneWantsFullscreen());
    return settings;
}

FNValue HTWorkspaceApplicationTransitionContext::executionContextForApplication(const HTWorkspaceApplication& application) const
{
    const auto& process = application.processSettings();
    // Answers a null value when there is no bag, so the type checks below treat missing settings
    // and a value of the wrong type alike.
    auto object = [&](HTProcessSetting key) { return process ? process->objectForSetting(key) : FNValue(); };
    FNValue environment = object(HTProcessSettingEnvironment);
    if (!environment.isDictionary())
        environment = FNValue::dictionary();
    // The process learns the compatibility mode it runs in from its environment.
    if (const auto& launching = application.application()) {
        if (const std::int32_t mode = launching->_defaultClassicMode(); mode != -1)
            environment.set("CLASSIC", static_cast<std::int64_t>(mode));
        if (launching->classicAppPhoneAppRunningOnPad())
            environment.set("CLASSIC_SUFFIX", "talyx");
    }
    FNValue arguments = object(HTProcessSettingArguments);
    if (!arguments.isArray())
        arguments = FNValue::array();
    const bool suspended = application.boolForActivationSetting(HTActivationSettingSuspended);
    const auto& app = application.application();
    // The view service entitlement counts only for a suspended launch: with it the intent is 3,
    // without it 2, and a launch that is not suspended gets 4 either way.
    const int launchIntent = !suspended ? 4 : (app && app->hasViewServiceEntitlement()) ? 3 : 2;
    // A performance test may ask for the launched process to be checked for leaks.
    auto shell = Hearth::sharedApplicationIfExists();
    const bool checkForLeaks = shell && shell->performanceTestState().checkForLeaks;
    // Put in key order, each entry is appended to the dictionary: made for every launch, it need
    // not be sorted (any order would still do, at the cost of a search for each).
    FNValue::Dictionary context;
    // Eight entries are always put and two output paths may join them, ten at the most. Another
    // entry should raise this number and take its sorted place below.
    context.reserve(10);
    auto put = [&context](const char* key, FNValue value) { context.try_emplace(context.cend(), key, std::move(value)); };
    put("arguments", std::move(arguments));
    put("checkForLeaks", checkForLeaks);
    put("disableASLR", application.boolForProcessSetting(HTProcessSettingDisableASLR));
    put("environment", std::move(environment));
    put("launchIntent", static_cast<std::int64_t>(launchIntent));
    // Error comes before output to keep the keys in order; a path that is not a string leaves its
    // key out.
    for (auto [key, name] : {std::pair{HTProcessSettingStandardError, "standardErrorURL"},
                             std::pair{HTProcessSettingStandardOut, "standardOutputURL"}})
        if (FNValue path = object(key); path.isString())
            put(name, std::move(path));
    put("waitForDebugger", application.boolForProcessSetting(HTProcessSettingWaitForDebugger));
    // The scene server lengthens its launch watchdog by what the application asks.
    put("watchdogExtension", app ? app->watchdogExtension() : 0.0);
    put("watchdogScaleFactor", _watchdogScaleFactorForApplication(application));
    return FNValue(std::move(context));
}

double HTWorkspaceApplicationTransitionContext::_watchdogScaleFactorForApplication(const HTWorkspaceApplication&) const
{
    // Counts over the whole transition, so each application in it gets the same factor. Two that
    // are not running give 2.0; one running beside one that is not makes a count of 1, and the
    // factor is then 1.0 unless a floating video is visible. An entity with no application bound
    // counts as launching.
    int launching = 0;
    for (const auto& entity : applications())
        if (!entity->application() || !entity->application()->isRunning())
            ++launching;
    if (launching > 1)
        return 2.0;
    // A floating video shares the device with the launch, so the launch may take longer.
    auto pictureInPicture = HTPIPController::sharedInstanceIfExists();
    return pictureInPicture && pictureInPicture->isPictureInPictureWindowVisible() ? 2.0 : 1.0;
}

std::shared_ptr<SHSceneClientSettings> HTWorkspaceApplicationTransitionContext::sceneClientSettingsForApplicationWithSceneSettings(
    const HTWorkspaceApplication& application, const SHSceneSettings& settings) const
{
    auto display = _display();
    if (display && display->isMainDisplay() && application.application())
        return application.application()->mainSceneInitialClientSettingsWithSettings(settings);
    return std::make_shared<SHSceneClientSettings>();
}

std::shared_ptr<PWApplicationSceneTransitionContext> HTWorkspaceApplicationTransitionContext::sceneTransitionContextForApplication(
    const HTWorkspaceApplication& application) const
{
    auto context = std::make_shared<PWApplicationSceneTransitionContext>();
    FNValue payload = FNValue::dictionary();
    auto put = [&](HTActivationSetting setting, const char* key) {
        const FNValue value = application.objectForActivationSetting(setting);
        if (!value.isNull())
            payload.set(key, value);
    };
    put(HTActivationSettingOriginatingURLBundleIdentifier, PWApplicationLaunchOptionsSourceApplicationKey);
    put(HTActivationSettingUrl, PWApplicationLaunchOptionsURLKey);
    put(HTActivationSettingAnnotation, PWApplicationLaunchOptionsAnnotationKey);
    // Merged after the three fixed entries, so where an option uses the same key, its value is the
    // last one written.
    const FNValue options = application.objectForActivationSetting(HTActivationSettingLaunchOptions);
    if (const auto* entries = options.asDictionary())
        for (const auto& entry : *entries)
            payload.set(entry.first, entry.second);
    if (!payload.asDictionary()->empty())
        context->setPayload(payload);
    // The display's scene manager may add actions of its own to the application's.
    auto actions = application.actions();
    // The list above is a copy, so the manager's actions go into this context alone; added to the
    // entity, they would pile up each time a context is built.
    if (auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(_display())) {
        auto self = std::const_pointer_cast<HTWorkspaceApplicationTransitionContext>(
            std::static_pointer_cast<const HTWorkspaceApplicationTransitionContext>(shared_from_this()));
        for (const auto& action : manager->additionalActionsForApplicationWithTransitionContext(application.application(), self))
            actions.push_back(action);
    }
    context->setActions(std::move(actions));
    context->setAnimationSettings(animationSettings());
    context->setShouldTakeKeyboardFocus(application.boolForActivationSetting(HTActivationSettingFromCommandTab));
    // The same method feeds executionContextForApplication, so the scene update and the process
    // launch are scaled by one rule.
    context->setWatchdogScaleFactor(_watchdogScaleFactorForApplication(application));
    const FNValue time = application.objectForActivationSetting(HTActivationSettingUserLaunchEventTime);
    context->setUserLaunchEventTime(time.isNumber() ? time.doubleValue() : 0);
    // The flag a performance test raises marks only the next transition.
    if (auto shell = Hearth::sharedApplicationIfExists(); shell && shell->performanceTestState().forTesting) {
        context->setForTesting(true);
        shell->performanceTestState().forTesting = false;
    }
    return context;
}
