/*
 * Builds and fills the workspace transition requests that show or hide the app switcher, and
 * remembers what to go back to when it closes. Showing and hiding are each queued with a
 * validator, which repeats the checks when the request runs and fills in the request only if they
 * pass. The return targets come from a snapshot of the layout state; dismissal turns them back
 * into workspace entities and places them in layout roles. That snapshot has to be taken before a
 * dismissal is configured, because the dismissal reads its results from the controller's fields.
 * Display items and entities are converted by a pair of mappings that must agree on which
 * identifier stands for which type.
 */
#include "switcher/HTMainSwitcherViewController.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTDisplayItem.h"
#include "applications/HTWebApplication.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTUIPluginManager.h"
#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIconModel.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSideAppState.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "switcher/HTBestAppSuggestion.h"
#include "switcher/HTCarryoverDisplayItem.h"
#include "switcher/HTCommandTabController.h"
#include "switcher/HTSwitcherActivateNoninteractivelyTransaction.h"
#include "telephony/HTInCallAlertManager.h"
#include "useractivity/UYUserActivity.h"
#include "workspace/HTActivityContinuationAction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceEntity.h"

namespace {

constexpr const char* kActivateNoninteractiveLabel = "ActivateSwitcherNoninteractive";
constexpr const char* kDismissNoninteractiveLabel = "DismissSwitcherNoninteractive";
constexpr const char* kPrintCenterIdentifier = "com.varnel.InkDrum.Print-Center";
// Compared with a layout element's identifier only after the application lookup has found nothing
// for it.
constexpr const char* kSideSwitcherIdentifier = "com.varnel.Hearth.builtin.SideSwitcher";
// The assistant hears a carried-over activity as an activation from the app switcher.
constexpr int kAppSwitcherActivationEvent = 12;
constexpr int kAppSwitcherEventSource = 12;

// A missing manager or layout controller gives a null state instead of a crash. entityOfElement
// accepts that null, so the two can be chained without a check in between.
std::shared_ptr<HTLayoutState> currentMainLayoutState()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    return layout ? layout->layoutState() : nullptr;
}

std::shared_ptr<HTWorkspaceEntity> entityOfElement(const std::shared_ptr<HTLayoutState>& state, HTLayoutRole role)
{
    auto element = state ? state->elementWithRole(role) : nullptr;
    return element ? element->workspaceEntity() : nullptr;
}

// Scrolling, an animating folder, a grabbed icon or a drop into or out of a folder counts as busy.
// The activation validator refuses while this is true; dismissal does not ask.
bool homeScreenIsBusy()
{
    auto icons = HTIconController::sharedInstance();
    return icons && (icons->isScrolling() || icons->isFolderScrolling() || icons->hasAnimatingFolder() || icons->grabbedIcon() ||
                     icons->isDroppingIconsInOrOutOfFolder());
}

bool alertItemIsVisible()
{
    // Uses the variant that may return null, and treats a missing controller as no visible alert.
    auto items = HTAlertItemsController::sharedInstanceIfExists();
    return items && (items->hasVisibleSuperModalAlert() || items->hasVisibleAlert());
}

bool isLocked()
{
    return HTLockStateAggregator::sharedInstance()->hasAnyLockState();
}

// Finds a web application through its bookmark icon, so the identifier must be a web clip's and
// not a bundle identifier. _displayItemFromLayoutElement stores the icon's leaf identifier in web
// items, and that is the value which comes back here. The result is null when the icon model or
// the bookmark is missing.
std::shared_ptr<HTWebApplication> webApplicationForClip(const std::string& identifier)
{
    auto icons = HTIconController::sharedInstance();
    auto bookmark = icons && icons->model() ? icons->model()->bookmarkIconForWebClipIdentifier(identifier) : nullptr;
    return bookmark ? bookmark->matchedWebApplication() : nullptr;
}

std::shared_ptr<HTWorkspaceEntity> applicationEntity(const std::shared_ptr<HTApplication>& application)
{
    return application ? HTWorkspaceApplication::entityForApplication(application) : nullptr;
}

// The validator labels the request again when it runs; labelled from the start, the request's
// event is known by that name while it waits in the queue (a home press then dismisses the
// switcher that is coming instead of going home past it).
HTWorkspace::Builder labelledRequest(const char* label)
{
    // The lambda keeps the bare pointer, not a copy of the text, so the label must outlive the
    // queued request. The string constants above do.
    return [label](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) { request->setEventLabel(label); };
}

} // namespace

bool HTMainSwitcherViewController::activateSwitcherNoninteractively()
{
    // The transaction is built from the request when the provider is called. The validator
    // installs the provider only after its checks pass, so a refused request does not receive it.
    auto provider = [](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) -> std::shared_ptr<HTWorkspaceTransaction> {
        return std::make_shared<HTSwitcherActivateNoninteractivelyTransaction>(request);
    };
    return HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, labelledRequest(kActivateNoninteractiveLabel),
        _activateSwitcherValidatorWithEventLabelTransactionProvider(kActivateNoninteractiveLabel, provider));
}

bool HTMainSwitcherViewController::dismissSwitcherNoninteractively()
{
    // There is no builder here, so this request gets its label when the validator runs and not
    // while it waits.
    return HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, nullptr, _dismissSwitcherValidatorWithEventLabelTransactionProvider(kDismissNoninteractiveLabel, nullptr));
}

// Differs from the plain dismissal in the last argument alone: a visible alert item no longer
// blocks the request. A visible assistant, a locked device or a switcher that is already hidden
// still does.
bool HTMainSwitcherViewController::dismissSwitcherNoninteractivelyUnderAlertItem()
{
    return HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, nullptr, _dismissSwitcherValidatorWithEventLabelTransactionProvider(kDismissNoninteractiveLabel, nullptr, true));
}

bool HTMainSwitcherViewController::toggleSwitcherNoninteractively()
{
    auto strong = self();
    // Shown or hidden is decided only when the event runs; until then the event is named for what
    // it would do now.
    const char* label = isVisible() ? kDismissNoninteractiveLabel : kActivateNoninteractiveLabel;
    return HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, labelledRequest(label), [strong](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            // Visibility is read again here because it may have changed in the queue. If two
            // toggles are queued while the switcher is hidden, both carry the activate label;
            // should the first have shown the switcher by the time the second runs, the second
            // takes this branch and is relabelled as a dismissal.
            if (strong->isVisible())
                return strong->_dismissSwitcherValidatorWithEventLabelTransactionProvider(kDismissNoninteractiveLabel, nullptr)(request);
            auto provider = [](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& main) -> std::shared_ptr<HTWorkspaceTransaction> {
                return std::make_shared<HTSwitcherActivateNoninteractivelyTransaction>(main);
            };
            // The validator is created and called on the spot, so its checks apply to a toggle
            // exactly as they do to a direct activation, and its result becomes the toggle's
            // result.
            return strong->_activateSwitcherValidatorWithEventLabelTransactionProvider(kActivateNoninteractiveLabel, provider)(request);
        });
}

HTMainSwitcherViewController::Validator
HTMainSwitcherViewController::_activateSwitcherValidatorWithEventLabelTransactionProvider(const std::string& label,
                                                                                          TransactionProvider provider)
{
    // The validator runs later from the queue, so it captures a copy of self() together with the
    // label and provider instead of relying on this.
    auto strong = self();
    return [strong, label, provider](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        const bool somethingInFront = HTAssistantController::isAssistantVisible() || alertItemIsVisible() || isLocked();
        // Every check comes before the first write to the request, so a refusal leaves the request
        // as it was. Keep that order when adding a condition. The test for a visible switcher is
        // what turns away a second activation that was queued behind the first.
        if (!main || homeScreenIsBusy() || somethingInFront || strong->isVisible() || HTCommandTabController::sharedInstance()->isVisible())
            return false;
        auto state = currentMainLayoutState();
        // A context already on the request is kept and added to, so entities its creator placed in
        // other roles survive. Dismissal, by contrast, starts from a fresh context.
        auto context = main->applicationContext() ? main->applicationContext() : HTWorkspaceApplicationTransitionContext::context();
        // What is on screen moves to the externally managed roles while the switcher is up.
        if (auto primary = entityOfElement(state, HTLayoutRolePrimary))
            context->setEntityForLayoutRole(primary, HTLayoutRoleExternallyManagedPrimary);
        // The externally managed side wins over the ordinary side. With application A as primary
        // and B at the side, the result is A as externally managed primary, B as externally
        // managed side, the switcher as primary and the deactivating entity at the side.
        auto side = entityOfElement(state, HTLayoutRoleExternallyManagedSide);
        if (!side)
            side = entityOfElement(state, HTLayoutRoleSide);
        if (side)
            context->setEntityForLayoutRole(side, HTLayoutRoleExternallyManagedSide);
        context->setEntityForLayoutRole(HTMainWorkspacePrimarySwitcherEntity::entity(), HTLayoutRolePrimary);
        context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        // Asks for the orientation the interface has now. Without a running application object, no
        // preference is set.
        if (auto application = Hearth::sharedApplicationIfExists())
            context->setPreferredInterfaceOrientation(application->activeInterfaceOrientation());
        main->setApplicationContext(context);
        main->setEventLabel(label);
        main->setTransactionProvider(provider);
        return true;
    };
}

HTMainSwitcherViewController::Validator
HTMainSwitcherViewController::_dismissSwitcherValidatorWithEventLabelTransactionProvider(const std::string& label,
                                                                                         TransactionProvider provider,
                                                                                         bool underAlertItem)
{
    auto strong = self();
    return [strong, label, provider, underAlertItem](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        // An alert item blocks dismissal unless the caller asked to dismiss beneath it. As in
        // activation, the request is untouched until the checks have passed.
        if (!main || HTAssistantController::isAssistantVisible() || (alertItemIsVisible() && !underAlertItem))
            return false;
        if (!strong->isVisible() || isLocked())
            return false;
        strong->_configureRequestForDismissalWithEventLabel(main, label);
        main->setTransactionProvider(provider);
        // Must follow the configuration step, which sets the request's context and puts the
        // assistant's suggestion on the primary entity, where this call looks for it. The lambda
        // captures no this and names no object here, so the method has to stay static.
        _doUglyVesperActivationThingsIfNecessary(main);
        return true;
    };
}

// Chooses the destination from the type of the return item, then adds the parts common to the
// destinations: remaining roles, source, orientation and activation settings. The order matters,
// because the activation settings are written on whichever entity the type branch made primary,
// and toAlert decides the alert handling at the end.
void HTMainSwitcherViewController::_configureRequestForDismissalWithEventLabel(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request,
                                                                               const std::string& label)
{
    auto context = HTWorkspaceApplicationTransitionContext::context();
    request->setApplicationContext(context);
    auto alertContext = HTWorkspaceAlertTransitionContext::context();
    bool toAlert = false;
    const auto& returnTo = returnToDisplayItem_;
    const std::string type = returnTo ? returnTo->type() : std::string();
    if (type == HTDisplayItemTypeHomeScreen) {
        context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
    } else if (type == HTDisplayItemTypeRemoteAlert) {
        alertContext->setAlertToActivate(std::dynamic_pointer_cast<HTWorkspaceAlert>(_entityForDisplayItem(returnTo)));
        alertContext->setTransitionIsAlertActivation(true);
        toAlert = true;
    } else if (type == HTDisplayItemTypeCarryoverApp) {
        // Three cases meet here. A call goes home, with its alert on top if one exists. The
        // assistant's item also resolves to the home screen and is handled through the activation
        // settings below. Other suggestions open their application with a continuation action
        // attached.
        auto entity = _entityForDisplayItem(returnTo);
        auto carryover = std::dynamic_pointer_cast<HTCarryoverDisplayItem>(returnTo);
        auto suggestion = carryover ? carryover->appSuggestion() : nullptr;
        auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(entity);
        if (suggestion && suggestion->isCallCarryoverSuggestion()) {
            // A call handed over from another device continues in the in-call interface; with no
            // call screen to bring back, the manager brings up a new one once home is reached.
            request->setTransitionCompletion([identifier = suggestion->uniqueIdentifier().value_or("")](bool finished) {
                if (finished)
                    HTInCallAlertManager::sharedInstance()->reactivateAlertForActivityContinuationWithActivityIdentifier(identifier);
            });
            // For a call suggestion, _entityForDisplayItem yields either the entity of a current
            // remote alert or null, so this cast succeeds exactly when there is a call screen to
            // return to.
            if (auto alert = std::dynamic_pointer_cast<HTWorkspaceAlert>(entity)) {
                alertContext->setAlertToActivate(alert);
                alertContext->setTransitionIsAlertActivation(true);
                toAlert = true;
            }
            // The alert travels in the alert context, so the primary role gets the home screen
            // whether or not an alert was found.
            entity = HTWorkspaceHomeScreenEntity::entity();
        } else if (suggestion && application && returnTo->displayIdentifier() != HTVesperBundleIdentifier) {
            // The application continues the activity: it gets the suggestion's payload and the
            // source hears that it was taken up from the switcher.
            application->setActions({std::make_shared<HTActivityContinuationAction>(
                suggestion->uniqueIdentifier(), suggestion->activityType(), suggestion, HTActivityContinuationAction::LaunchSourceAppSwitcher)});
            auto manager = HTAppSuggestionManager::sharedInstance();
            manager->startFetchingPayloadForAppSuggestion(suggestion);
            manager->noteActivatingForAppSuggestionFromSource(suggestion, HTAppSuggestionSourceSwitcher);
        }
        context->setEntityForLayoutRole(entity, HTLayoutRolePrimary);
        context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        context->setAnimationDisabled(true);
    } else if (type == HTDisplayItemTypeApp || type == HTDisplayItemTypeWebApp || type == HTDisplayItemTypeSwitcherService) {
        // A card with no application behind it (a service of no installed application) leads
        // home: left empty, the switcher would go to itself and the home button could not leave.
        auto entity = _entityForDisplayItem(returnTo);
        context->setEntityForLayoutRole(entity ? entity : HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        if (returnToSideDisplayItem_ && initialDisplayItem_) {
            auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
            auto sideState = manager ? manager->sideAppState() : nullptr;
            const bool pinned = sideState && sideState->presentationStyle() != 0;
            // The side application comes back only with the primary it was seen beside, unless it
            // is pinned. If the switcher opened over A with B at the side, returning to A restores
            // B; if the return item is now C, B is restored only when pinned.
            if (initialDisplayItem_->displayIdentifier() == returnTo->displayIdentifier() || pinned)
                context->setEntityForLayoutRole(_entityForDisplayItem(returnToSideDisplayItem_), HTLayoutRoleSide);
        }
    }
    // Puts back the elements saved by _setPreviousLayoutStateWithTopAlert, which walks the same
    // range of roles. Primary and side are skipped because the branches above have already decided
    // them, and a saved element must not override that choice.
    for (int role = HTLayoutRoleBreadcrumb; role <= HTLayoutRoleExternallyManagedSide; ++role) {
        if (role == HTLayoutRolePrimary || role == HTLayoutRoleSide)
            continue;
        auto found = otherReturnToElementsByRole_.find(role);
        if (found == otherReturnToElementsByRole_.end() || !found->second)
            continue;
        if (auto entity = found->second->workspaceEntity())
            context->setEntityForLayoutRole(entity, static_cast<HTLayoutRole>(role));
    }
    request->setSource(HTMainWorkspaceTransitionSourceAppSwitcher);
    auto locks = HTOrientationLockManager::sharedInstance();
    // Only a lock set by the user fixes the orientation here; otherwise this method states no
    // preference.
    if (locks->isUserLocked())
        context->setPreferredInterfaceOrientation(locks->userLockOrientation());
    if (auto primary = context->entityForLayoutRole(HTLayoutRolePrimary)) {
        auto carryover = std::dynamic_pointer_cast<HTCarryoverDisplayItem>(returnTo);
        if (carryover && returnTo->displayIdentifier() == HTVesperBundleIdentifier) {
            // The assistant's carried-over activity rides on the home screen to the assistant.
            primary->setObjectForActivationSetting(FNValueWithObject(HTDisplayItem::homeScreenDisplayItem()),
                                                   HTActivationSettingMainSceneDisplayItem);
            // This setting is how the suggestion reaches _doUglyVesperActivationThingsIfNecessary.
            // Its presence on the primary entity is what makes that method act.
            primary->setObjectForActivationSetting(FNValueWithObject(carryover->appSuggestion()),
                                                   HTActivationSettingVesperCarryoverAppSuggestion);
        } else {
            primary->setObjectForActivationSetting(FNValueWithObject(returnTo), HTActivationSettingMainSceneDisplayItem);
        }
    }
    if (!toAlert)
        if (auto active = HTWorkspaceActiveAlert())
            active->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
    if (toAlert) {
        request->setAlertContext(alertContext);
        // The primary role holds the home screen while the alert is activated through its own
        // context. For a remote alert item, the type branch placed nothing in this role.
        context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        request->modifyAlertContext([](HTWorkspaceAlertTransitionContext& alerts) { alerts.setTransitionIsAlertActivation(true); });
    }
    // An empty label leaves whatever label the request already has.
    if (!label.empty())
        request->setEventLabel(label);
}

void HTMainSwitcherViewController::_doUglyVesperActivationThingsIfNecessary(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
{
    auto context = request ? request->applicationContext() : nullptr;
    auto primary = context ? context->entityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    auto suggestion =
        primary ? primary->objectForActivationSetting(HTActivationSettingVesperCarryoverAppSuggestion).asObjectOf<HTBestAppSuggestion>() : nullptr;
    // Dismissals without an assistant suggestion leave here. The identifier is optional and is
    // dereferenced below, so it has to be tested first.
    if (!suggestion || !suggestion->uniqueIdentifier())
        return;
    std::string error;
    auto activity = UYUserActivity::userActivityFromUUID(*suggestion->uniqueIdentifier(), &error);
    // A failed lookup is logged and ends the handover, but not the dismissal: the method returns
    // nothing and the validator still accepts the request.
    if (!activity) {
        FNLog("%s: no activity to hand to the assistant: %@", "-[HTMainSwitcherViewController _doUglyVesperActivationThingsIfNecessary:]", error);
        return;
    }
    HTUIPluginManager::sharedInstance()->handleActivationEventEventSourceWithContext(kAppSwitcherActivationEvent, kAppSwitcherEventSource,
                                                                                     activity->userInfo());
    // The activity is invalidated last, once its user info has been read and handed over.
    activity->invalidate();
}

// Takes the snapshot that a later dismissal returns to. The old targets are cleared first, because
// roles with no element are skipped in the loop and would otherwise keep values from the previous
// time the switcher was shown.
void HTMainSwitcherViewController::_setPreviousLayoutStateWithTopAlert(const std::shared_ptr<HTLayoutState>& state,
                                                                       const std::shared_ptr<HTAlert>& topAlert)
{
    _setReturnToDisplayItem(nullptr);
    _setReturnToSideDisplayItem(nullptr);
    _setInitialDisplayItem(nullptr);
    _setInitialLayoutState(state);
    otherReturnToElementsByRole_.clear();
    auto alertItem = _displayItemFromAlert(topAlert);
    for (int role = HTLayoutRoleBreadcrumb; role <= HTLayoutRoleExternallyManagedSide; ++role) {
        auto element = state ? state->elementWithRole(static_cast<HTLayoutRole>(role)) : nullptr;
        if (role == HTLayoutRolePrimary) {
            // Primary is handled before the null check below, since it needs an item even when the
            // role is empty. A remote alert on top takes precedence over the element beneath it;
            // with neither an alert nor an element, the item is the home screen. The return and
            // initial items start out equal, and dismissal compares them later.
            auto item = alertItem ? alertItem : _displayItemFromLayoutElement(element);
            _setReturnToDisplayItem(item);
            _setInitialDisplayItem(item);
            continue;
        }
        if (!element)
            continue;
        if (role == HTLayoutRoleSide) {
            // The ordinary side counts only when there is no externally managed one. Testing for
            // that here, instead of letting the later assignment win, makes the result independent
            // of the order in which the loop meets the two roles.
            if (!state->elementWithRole(HTLayoutRoleExternallyManagedSide))
                _setReturnToSideDisplayItem(_displayItemFromLayoutElement(element));
        } else if (role == HTLayoutRoleExternallyManagedSide) {
            _setReturnToSideDisplayItem(_displayItemFromLayoutElement(element));
        } else {
            otherReturnToElementsByRole_[role] = element;
        }
    }
}

std::shared_ptr<HTDisplayItem> HTMainSwitcherViewController::_displayItemFromLayoutElement(const std::shared_ptr<HTLayoutElement>& element)
{
    const std::string identifier = element ? element->identifier() : std::string();
    auto application = element ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier) : nullptr;
    // Web applications are tested first because they are applications too, and the general branch
    // below would give them the wrong type and a bundle identifier. Their items carry the bookmark
    // icon's leaf identifier, which webApplicationForClip needs to find them again.
    if (auto web = std::dynamic_pointer_cast<HTWebApplication>(application)) {
        auto icon = web->bookmarkIcon();
        auto leaf = icon ? icon->leafIdentifier() : std::nullopt;
        return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeWebApp, leaf.value_or(std::string()));
    }
    if (application) {
        const char* type = application->bundleIdentifier() == kPrintCenterIdentifier ? HTDisplayItemTypeSwitcherService : HTDisplayItemTypeApp;
        return HTDisplayItem::displayItemWithTypeDisplayIdentifier(type, application->bundleIdentifier());
    }
    // An element that matches no application and is not the side switcher counts as the home
    // screen, as does a null element, so this method has an answer for each input.
    return identifier == kSideSwitcherIdentifier ? HTDisplayItem::sideSwitcherDisplayItem() : HTDisplayItem::homeScreenDisplayItem();
}

std::shared_ptr<HTDisplayItem> HTMainSwitcherViewController::_displayItemFromAlert(const std::shared_ptr<HTAlert>& alert)
{
    // Other kinds of alert, and null, give no item; the snapshot then falls back to the primary
    // element.
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert);
    return remote ? HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, remote->serviceBundleIdentifier())
                  : nullptr;
}

// The reverse of the two mappings above. Null can mean no item, an application that is not found,
// an alert that is no longer current, or the home screen item, so callers must choose their own
// fallback.
std::shared_ptr<HTWorkspaceEntity> HTMainSwitcherViewController::_entityForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (!item)
        return nullptr;
    const std::string& type = item->type();
    auto applications = HTApplicationController::sharedInstance();
    if (type == HTDisplayItemTypeSideSwitcher)
        return std::make_shared<HTMainWorkspaceSideSwitcherEntity>();
    if (type == HTDisplayItemTypeWebApp)
        return applicationEntity(webApplicationForClip(item->displayIdentifier()));
    if (type == HTDisplayItemTypeApp || type == HTDisplayItemTypeSwitcherService || type == HTDisplayItemTypeCarryoverApp) {
        // Must come before the application lookup: the assistant's carried-over item leads to the
        // home screen, not to an application with that bundle identifier.
        if (type == HTDisplayItemTypeCarryoverApp && item->displayIdentifier() == HTVesperBundleIdentifier)
            return HTWorkspaceHomeScreenEntity::entity();
        auto carryover = std::dynamic_pointer_cast<HTCarryoverDisplayItem>(item);
        if (carryover && carryover->appSuggestion() && carryover->appSuggestion()->isCallCarryoverSuggestion()) {
            // A call is looked up by the whole display item, while the remote alert type below is
            // looked up by bundle identifier. There is no fall through to the application when the
            // alert is missing; the dismissal code handles that null by going home.
            auto alert = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts()->alertForDisplayItem(item);
            return alert ? HTWorkspaceAlert::entityForAlert(alert) : nullptr;
        }
        return applicationEntity(applications->applicationWithBundleIdentifier(item->displayIdentifier()));
    }
    if (type == HTDisplayItemTypeRemoteAlert) {
        auto alert = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts()->alertForBundleIdentifier(item->displayIdentifier());
        return alert ? HTWorkspaceAlert::entityForAlert(alert) : nullptr;
    }
    // Dismissal picks the home screen entity itself before it would ask here, so null is a valid
    // answer and not an unknown type.
    if (type == HTDisplayItemTypeHomeScreen)
        return nullptr;
    // A new display item type needs its own branch above. Nothing is returned after this call, so
    // it must not come back.
    FNRaiseInternalInconsistency("Unhandled display item type");
}
