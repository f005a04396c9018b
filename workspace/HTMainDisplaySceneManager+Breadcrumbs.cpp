/*
 * Decides whether an application being opened gets a way back to where the user came from, builds
 * the navigation action for it, and carries out the user's choice.
 * additionalActionsForApplicationWithTransitionContext is the entry: it drops a breadcrumb that
 * has been used, asks whether a new one is due, and stores the new action in currentBreadcrumb_
 * and on the entity. The action's handler later runs on the main queue and requests a
 * main-workspace transition to search, to the previous application or to the application for an
 * escaped link. Those requests carry the breadcrumb source, which the decision reads when they
 * come through here in turn.
 */
#include "workspace/HTMainDisplaySceneManager.h"

#include "aggregation/AGClient.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSAppLink.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "homescreen/HTIconController.h"
#include "homescreen/root/HTSearchViewController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSideAppState.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWSystemNavigationAction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceEntity.h"

namespace {

constexpr const char* kBreadcrumbTappedCounterPrefix = "com.varnel.hearth.breadcrumb.tapped.";
constexpr const char* kBreadcrumbIgnoredCounterPrefix = "com.varnel.hearth.breadcrumb.ignored.";

// An empty identifier becomes no value, so a missing application can never compare equal to a real
// bundle identifier in the checks below.
std::optional<std::string> breadcrumbBundleIdentifierOf(const std::shared_ptr<HTWorkspaceApplication>& application)
{
    if (!application || application->bundleIdentifier().empty())
        return std::nullopt;
    return application->bundleIdentifier();
}

std::optional<std::string> breadcrumbStringOf(const FNValue& value)
{
    auto text = value.asString();
    return text && !text->empty() ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// Who made the request: the application of the process that sent it, or the shell itself when
// it came from within.
std::optional<std::string> breadcrumbRequestOrigin(const HTWorkspaceApplicationTransitionContext& context)
{
    auto request = context.request();
    if (!request)
        return std::nullopt;
    // A request without an audit token came from the shell itself. A token whose process matches
    // no known application gives no value, which can confirm no breadcrumb's owner.
    const auto& token = request->auditToken();
    if (!token)
        return std::string(HTBreadcrumbHearthIdentifier);
    auto controller = HTApplicationController::sharedInstanceIfExists();
    auto application = controller ? controller->applicationWithPid(token->pid()) : nullptr;
    return application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt;
}

std::string breadcrumbSearchMapped(const std::string& identifier)
{
    // The shell is not an application to return to, so its own identifier is replaced by the
    // search placeholder; other identifiers pass through unchanged.
    return identifier == HTBreadcrumbHearthIdentifier ? HTBreadcrumbLumenPlaceholderIdentifier : identifier;
}

} // namespace

// Picks the way back in falling order: search, the identifier the caller supplied, the source
// recorded for an escaped link, then the previous primary application. The result is empty when
// none of these is known.
std::string HTMainDisplaySceneManager::_breadcrumbBundleIdForApplicationWithTransitionContext(
    const HTWorkspaceApplication& entity, const HTWorkspaceApplicationTransitionContext& context) const
{
    const FNValue state = entity.objectForActivationSetting(HTActivationSettingBrowserAppLinkState);
    // Any caller may put a way back in its options: it counts only when it names the caller.
    std::optional<std::string> candidate = breadcrumbStringOf(state[HTSApplicationLaunchOptionBreadcrumbBundleIdKey]);
    // The comparison also fails when the requester is unknown, so the candidate is then dropped.
    // If A's process names B, B is discarded and the choice falls through to the later sources.
    if (candidate && candidate != breadcrumbRequestOrigin(context)) {
        FNLogInfo("Ignoring a breadcrumb to %@ that its requester does not own", *candidate);
        candidate.reset();
    }
    // Being opened from search outranks even a candidate that passed the check above. A candidate
    // naming the shell also means search.
    if (entity.boolForActivationSetting(HTActivationSettingFromSearchView) || candidate == HTBreadcrumbHearthIdentifier)
        return HTBreadcrumbLumenPlaceholderIdentifier;
    if (candidate)
        return *candidate;
    // The source identifier read here is the one
    // _activateAppLinkWithAppLinkStatePreviousSideApplicationPreviousBreadcrumb stores when the
    // user escapes a link. The previous primary application is not consulted in this case.
    if (entity.boolForActivationSetting(HTActivationSettingEscapingAppLink))
        return breadcrumbSearchMapped(
            breadcrumbStringOf(entity.objectForActivationSetting(HTActivationSettingBreadcrumbSourceIdentifier)).value_or(""));
    return breadcrumbBundleIdentifierOf(context.previousApplicationForLayoutRole(HTLayoutRolePrimary)).value_or("");
}

// Works as a chain of refusals: the defaults first, then the layout change, the kind of request
// and its source, and last whether the application that asked is one the user was just looking at.
// Order matters, since an early answer skips the later tests.
bool HTMainDisplaySceneManager::_shouldBreadcrumbApplicationWithTransitionContext(
    const HTWorkspaceApplication& entity, HTWorkspaceApplicationTransitionContext& context) const
{
    const std::string& appID = entity.bundleIdentifier();
    const auto newPrimary = breadcrumbBundleIdentifierOf(context.applicationForLayoutRole(HTLayoutRolePrimary));
    const auto prevPrimary = breadcrumbBundleIdentifierOf(context.previousApplicationForLayoutRole(HTLayoutRolePrimary));
    const auto prevSide = breadcrumbBundleIdentifierOf(context.previousApplicationForLayoutRole(HTLayoutRoleSide));
    const bool hasPrevious = prevPrimary.has_value();
    const auto flag = [&entity](int setting) { return entity.boolForActivationSetting(setting); };

    // Tested first, so it wins when both defaults are set.
    if (defaults_->neverBreadcrumb())
        return false;
    // This skips the source and origin tests but still gives no breadcrumb to an application that
    // was already primary. With no previous primary the comparison is true.
    if (defaults_->alwaysBreadcrumb())
        return prevPrimary != appID;
    // Only an application that becomes primary, and was not primary before, is given one.
    if (newPrimary != appID || prevPrimary == appID)
        return false;
    auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(context.request());
    if (!request || !request->isMainWorkspaceTransitionRequest())
        return false;
    if (flag(HTActivationSettingFromLocked))
        return false;
    const int source = request->source();
    const bool fromSearch = flag(HTActivationSettingFromSearchView);
    // A banner can appear over anything, so a way back needs a previous primary application or
    // search to return to.
    if (source == HTMainWorkspaceTransitionSourceBanner || flag(HTActivationSettingFromBanner))
        return hasPrevious || fromSearch;
    if (source == HTMainWorkspaceTransitionSourceNotificationCenter || source == HTMainWorkspaceTransitionSourceControlCenter)
        return hasPrevious;
    // Past this point come only requests from search, a system service or a breadcrumb, which must
    // also show where they came from.
    if (source != HTMainWorkspaceTransitionSourceLumen && source != HTMainWorkspaceTransitionSourceSystemService &&
        source != HTMainWorkspaceTransitionSourceBreadcrumb)
        return false;

    // The origin is the application taken to have asked for this one. The first flag that is set
    // decides: a URL request outranks carryover, then an escaped link, then a plain open request.
    // With none set it stays empty.
    std::optional<std::string> origin;
    if (flag(HTActivationSettingFromOpenURLRequest))
        origin = breadcrumbStringOf(entity.objectForActivationSetting(HTActivationSettingOriginatingURLBundleIdentifier));
    else if (flag(HTActivationSettingFromCarryover)) {
        auto requester = breadcrumbRequestOrigin(context);
        // A carryover started by the shell itself has no application behind it, so the origin is
        // left empty.
        if (requester != HTBreadcrumbHearthIdentifier)
            origin = requester;
    } else if (flag(HTActivationSettingEscapingAppLink))
        origin = _breadcrumbBundleIdForApplicationWithTransitionContext(entity, context);
    else if (flag(HTActivationSettingFromOpenApplicationRequest)) {
        const FNValue options = entity.objectForActivationSetting(HTActivationSettingLaunchOptions);
        // The source named in the launch options comes first; the previous primary application is
        // assumed when they name none.
        origin = breadcrumbStringOf(options[PWApplicationLaunchOptionsSourceApplicationKey]);
        if (!origin)
            origin = prevPrimary;
    }
    // A plain launch from search gets no breadcrumb. One that carries a link, or came through a
    // URL request, carryover or an escape, gets one unless the application is its own origin; an
    // empty origin passes.
    if (fromSearch) {
        const bool hasLink = !entity.objectForActivationSetting(HTActivationSettingUrl).isNull() ||
                             !entity.objectForActivationSetting(HTActivationSettingAppLink).isNull();
        if (!flag(HTActivationSettingFromOpenURLRequest) && !flag(HTActivationSettingFromCarryover) && !hasLink &&
            !flag(HTActivationSettingEscapingAppLink))
            return false;
        return origin != appID;
    }
    // The origin must have been on screen, as primary or side. With B primary and A at the side,
    // an origin of A passes and an origin of C is refused. An escaped link is exempt, as its
    // source was recorded earlier and may no longer be in the layout.
    if (!flag(HTActivationSettingEscapingAppLink) && (!origin || (origin != prevPrimary && origin != prevSide)))
        return false;
    // An application that opened itself gets no way back to itself.
    return origin != appID;
}

// True when the application that the current breadcrumb leads to is itself being placed in a
// pinned side position. The user then has it in view, and the breadcrumb has served its purpose.
bool HTMainDisplaySceneManager::_isActivatingPinnedBreadcrumbAppWithTransitionContext(
    const HTWorkspaceApplication& entity, HTWorkspaceApplicationTransitionContext& context) const
{
    // Destination 0 is the plain way back set when the action is built; destination 1, when
    // present, is the link.
    if (!currentBreadcrumb_ || currentBreadcrumb_->bundleIdForDestination(0) != entity.bundleIdentifier())
        return false;
    if (entity.layoutRole() != HTLayoutRoleSide)
        return false;
    auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(context.layoutState());
    return state && state->sideAppState() && state->sideAppState()->presentationStyle() == HTSideAppPresentationStylePinned;
}

// Adds at most one action to those of the base class. The used breadcrumb is cleared before the
// new decision, so it goes even when no new one follows.
std::vector<std::shared_ptr<PWAction>> HTMainDisplaySceneManager::additionalActionsForApplicationWithTransitionContext(
    const std::shared_ptr<HTApplication>& application, const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    auto actions = HTSceneManager::additionalActionsForApplicationWithTransitionContext(application, context);
    auto entity = application && context ? context->applicationForBundleID(application->bundleIdentifier()) : nullptr;
    // Without an entity in the context there are no activation settings to read, so the base
    // class's actions are returned alone.
    if (!entity)
        return actions;
    if (_isActivatingPinnedBreadcrumbAppWithTransitionContext(*entity, *context)) {
        if (currentBreadcrumb_->isValid())
            currentBreadcrumb_->invalidate();
        currentBreadcrumb_ = nullptr;
    }
    if (!_shouldBreadcrumbApplicationWithTransitionContext(*entity, *context))
        return actions;
    auto action = _breadcrumbNavigationActionForApplicationWithTransitionContext(entity, context);
    // The entity carries the same action that is returned, and currentBreadcrumb_ keeps it so that
    // a later activation can be matched against its destination.
    entity->setObjectForActivationSetting(FNValue(action), HTActivationSettingBreadcrumbNavigationAction);
    currentBreadcrumb_ = action;
    actions.push_back(action);
    return actions;
}

// Builds the action with its one or two destinations and a handler that acts on the user's
// response. What the handler needs is worked out now, because the transition context describes
// only this moment.
std::shared_ptr<PWSystemNavigationAction> HTMainDisplaySceneManager::_breadcrumbNavigationActionForApplicationWithTransitionContext(
    const std::shared_ptr<HTWorkspaceApplication>& entity, const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    const std::string breadcrumb = _breadcrumbBundleIdForApplicationWithTransitionContext(*entity, *context);
    const bool toSearch =
        entity->boolForActivationSetting(HTActivationSettingFromSearchView) || breadcrumb == HTBreadcrumbLumenPlaceholderIdentifier;
    PWSystemNavigationAction::Destinations destinations;
    std::optional<std::string> title;
    if (toSearch) {
        const std::string key = "SYSTEM_SEARCH_TITLE";
        const std::string text = FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
        // A lookup that gives back the key means there is no translation, so the title is left
        // empty rather than showing the raw key. When the application to return to is not
        // installed, there is no title at all.
        title = text == key ? std::string() : text;
    } else if (auto installed = HTWorkspaceApplicationForIdentifier(breadcrumb))
        title = installed->displayName();
    destinations[0] = PWSystemNavigationActionDestinationContext::systemNavigationActionContextWithTitleBundleId(title, breadcrumb);
    // The second destination is offered only for a link that has a URL.
    const auto link = HTSAppLink::appLinkFromValue(entity->objectForActivationSetting(HTActivationSettingAppLink));
    if (link && link->URL())
        destinations[1] = PWSystemNavigationActionDestinationContext::systemNavigationActionContextWithURL(*link->URL());
    const FNValue state = entity->objectForActivationSetting(HTActivationSettingBrowserAppLinkState);
    const auto previousSide = breadcrumbBundleIdentifierOf(context->previousApplicationForLayoutRole(HTLayoutRoleSide));
    // Search comes back from the edge it was showing from when the application was opened.
    const int searchEdge = int(HTSearchViewController::sharedInstance()->presentsFromEdge());
    // currentBreadcrumb_ holds the action and the action holds the handler, so a strong reference
    // here would form a cycle and keep the manager alive.
    std::weak_ptr<HTMainDisplaySceneManager> weakSelf = std::static_pointer_cast<HTMainDisplaySceneManager>(shared_from_this());
    // The entity holds the action: the handler keeps what it needs of the entity and the context, not them.
    return std::make_shared<PWSystemNavigationAction>(
        std::move(destinations), FNQueue::main(),
        [weakSelf, breadcrumb, state, previousSide, toSearch, link, searchEdge](
            const std::shared_ptr<PWSystemNavigationActionResponse>& response) {
            const bool toLink = response->boolForInfoSetting(2);
            // The label ends the counter's name, and the link outranks search, which outranks the
            // application. A link choice is counted under AppLinkEscape even when the breadcrumb
            // names an application.
            const std::string label = toLink ? "AppLinkEscape" : toSearch ? "Lumen" : !breadcrumb.empty() ? breadcrumb : "Unknown";
            if (response->error()) {
                AGClientAddValueForScalarKey(kBreadcrumbIgnoredCounterPrefix + label, 1);
                return;
            }
            // An application behind the lock is out of the user's sight, so no way back of its own
            // can be the user's; taken, it would take the lock screen away without the passcode.
            auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
            // Either kind of lock is enough to refuse. When no lock screen manager exists yet, the
            // device lock alone decides.
            if ((lockScreen && lockScreen->isUILocked()) ||
                HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked()) {
                FNLog("Ignoring the way back to %@ while the device is locked", label);
                AGClientAddValueForScalarKey(kBreadcrumbIgnoredCounterPrefix + label, 1);
                return;
            }
            // Counted before the manager is looked up, so a tap is recorded even if the manager
            // has since gone away.
            AGClientAddValueForScalarKey(kBreadcrumbTappedCounterPrefix + label, 1);
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Search needs both the response's setting and a breadcrumb that leads there.
            // Otherwise the link flag chooses between the application and the link.
            if (response->boolForInfoSetting(1) && toSearch)
                self->_presentLumenFromEdgeFromBreadcrumb(searchEdge, true);
            else if (!toLink)
                self->_activateBreadcrumbApplication(HTWorkspaceApplicationForIdentifier(breadcrumb));
            else
                self->_activateAppLinkWithAppLinkStatePreviousSideApplicationPreviousBreadcrumb(link, state, previousSide, breadcrumb);
        });
}

// Returns to search in two steps: an event that shows search from the given edge, and a transition
// that makes the home screen primary. The event is queued first so that search is in place when
// the home screen appears.
void HTMainDisplaySceneManager::_presentLumenFromEdgeFromBreadcrumb(int edge, bool fromBreadcrumb)
{
    // Search is put in place unanimated; the home screen then comes up with it showing.
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("presentLumen", [edge, fromBreadcrumb] {
        // The event may run after this method has returned, which is why both arguments are
        // captured by value.
        if (auto icons = HTIconController::sharedInstance())
            icons->presentLumenFromEdgeFromBreadcrumbAnimated(std::uint32_t(edge), fromBreadcrumb, false);
    }));
    HTWorkspace::mainWorkspace()->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->setEventLabel("LumenBreadcrumb");
        auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        if (!main)
            return;
        main->setSource(HTMainWorkspaceTransitionSourceBreadcrumb);
        main->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
            // The side role is given the deactivating entity, so a side application does not stay
            // beside the home screen.
            context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        });
    });
}

// Requests a transition that activates the application the breadcrumb names. A null application,
// as when it has been removed since the breadcrumb was made, ends with a log line and no request.
void HTMainDisplaySceneManager::_activateBreadcrumbApplication(const std::shared_ptr<HTApplication>& application)
{
    if (!application) {
        FNLogInfo("The breadcrumb's application is not installed; nothing to go back to");
        return;
    }
    HTWorkspace::mainWorkspace()->requestTransitionWithBuilder([application](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->setEventLabelWithFormat("ActivateFromBreadcrumb: %@", application->bundleIdentifier());
        auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        if (!main)
            return;
        main->setSource(HTMainWorkspaceTransitionSourceBreadcrumb);
        main->modifyApplicationContext([&application](HTWorkspaceApplicationTransitionContext& context) {
            auto entity = HTWorkspaceApplication::entityForApplication(application);
            // None of the origin flags is set here, so under the default rules going back does not
            // earn a breadcrumb of its own.
            entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBreadcrumb);
            context.setActivatingApplication(entity);
        });
    });
}

// Opens the link in the application that handles its URL, instead of the one it was first opened
// in. The saved state supplies the open strategy and the browser options, and the previous
// breadcrumb becomes the source of the new activation.
void HTMainDisplaySceneManager::_activateAppLinkWithAppLinkStatePreviousSideApplicationPreviousBreadcrumb(
    const std::shared_ptr<HTSAppLink>& link, const FNValue& state, const std::optional<std::string>& previousSide,
    const std::string& previousBreadcrumb)
{
    // This flag only keeps the URL out of the activation settings. The link must still have one,
    // because the URL is what finds the application.
    const bool withoutURL = state[HTSApplicationLaunchOptionBrowserActivationWithNoURLKey].boolValue();
    // A link without a URL, or one nothing opens, has no application to escape to: nothing is asked for.
    if (!link || !link->URL()) {
        FNLogInfo("AppLink from escape button didn't contain an URL: %@", link ? link->description() : std::string("none"));
        return;
    }
    auto application = HTWorkspaceApplicationForURL(*link->URL());
    if (!application) {
        FNLogInfo("No application opens the escaped link %@", *link->URL());
        return;
    }
    // Set on the shared link object before the transition is requested; the launch options below
    // then report that the strategy changed.
    link->setOpenStrategy(long(state[HTSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey].integerValue()));
    HTWorkspace::mainWorkspace()->requestTransitionWithBuilder([=](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->setEventLabel("ActivateFromAppLinkEscape");
        auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        if (!main)
            return;
        main->setSource(HTMainWorkspaceTransitionSourceBreadcrumb);
        main->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            auto entity = HTWorkspaceApplication::entityForApplication(application);
            if (!withoutURL)
                entity->setObjectForActivationSetting(FNValue(*link->URL()), HTActivationSettingUrl);
            for (int setting : {HTActivationSettingFromBreadcrumb, HTActivationSettingReverseAnimation, HTActivationSettingEscapingAppLink})
                entity->setFlagForActivationSetting(GWSettingFlagYes, setting);
            // The options always hold the strategy flag; tab reuse and the source application are
            // added only when the state or the breadcrumb provides them.
            FNValue options = FNValue::dictionary({{PWApplicationLaunchOptionsAppLinkOpenStrategyChangedKey, true}});
            if (state[HTSApplicationLaunchOptionBrowserReuseTabKey].boolValue())
                options.mutableDictionary()[PWApplicationLaunchOptionsBrowserReuseTabKey] = true;
            if (!previousBreadcrumb.empty())
                options.mutableDictionary()[PWApplicationLaunchOptionsSourceApplicationKey] = previousBreadcrumb;
            entity->setObjectForActivationSetting(options, HTActivationSettingLaunchOptions);
            if (previousSide == application->bundleIdentifier()) {
                // The link's application was the side application: it goes back there.
                if (auto back = HTWorkspaceApplicationForIdentifier(previousBreadcrumb)) {
                    // With A as the breadcrumb and S, the link's application, formerly at the
                    // side, S returns to the side and A becomes primary. If A is not installed, S
                    // becomes primary.
                    context.setEntityForLayoutRole(entity, HTLayoutRoleSide);
                    context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(back), HTLayoutRolePrimary);
                } else
                    context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
                return;
            }
            // Lets the escaped application receive its own way back. If A opened a link in B and
            // the user escapes to S, S is activated with A as its source, and the escaping flag
            // makes the breadcrumb choice read A from here.
            entity->setObjectForActivationSetting(FNValue(previousBreadcrumb), HTActivationSettingBreadcrumbSourceIdentifier);
            context.setActivatingApplication(entity);
        });
    });
}
