/*
 * Records, per bundle identifier, which home-screen wallpaper style each application wants at two
 * priorities, and hands the wallpaper controller the requests of whichever application is primary
 * on the main display. The two setters and the remover all funnel into update(), which edits one
 * of the two tables and then calls reconcile() to push the outcome. Requests at other priorities
 * bypass the tables and go straight to the controller. Since the layout is read only during
 * reconcile(), a change of primary application takes effect here at the next stored or removed
 * request.
 */
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "foundation/FNProcessState.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {

// Made once: the reason goes to the controller twice at every style request.
const std::optional<std::string>& coordinatorReason()
{
    static const std::optional<std::string> reason{"HTWallpaperControllerCoordinator"};
    return reason;
}

HTWallpaperControllerCoordinator::Layout mainDisplayLayout()
{
    HTWallpaperControllerCoordinator::Layout layout;
    // A null at any step of this chain gives an empty layout. reconcile() then removes the style
    // at both application priorities and reports false.
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto controller = manager ? manager->layoutController() : nullptr;
    auto state = controller ? controller->layoutState() : nullptr;
    if (!state)
        return layout;
    // Identifiers keep the order of the elements. If more than one element has the primary role,
    // the last one wins.
    for (const auto& element : state->elements()) {
        layout.identifiers.push_back(element->identifier());
        if (element->role() == HTLayoutRolePrimary)
            layout.primary = element->identifier();
    }
    return layout;
}

} // namespace

HTWallpaperControllerCoordinator::HTWallpaperControllerCoordinator(const std::shared_ptr<HTWallpaperController>& controller)
    : controller_(controller)
{
}

// Returns a mutable reference, so assigning to the result replaces the layout source for every
// coordinator in the process.
std::function<HTWallpaperControllerCoordinator::Layout()>& HTWallpaperControllerCoordinator::layoutProvider()
{
    static std::function<Layout()> provider = mainDisplayLayout;
    static const FNProcessStateReset reset([] { provider = mainDisplayLayout; });
    return provider;
}

bool HTWallpaperControllerCoordinator::setHomescreenStyleForBundleIDPriorityAnimationFactory(
    HTWallpaperStyle style, const std::optional<std::string>& bundleID, int priority,
    const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    // A plain style becomes a state with the same style in both places, so it shares a table slot
    // with transition requests: whichever kind arrives later for the same bundle and priority
    // replaces the earlier one.
    return update(bundleID, priority, HTWallpaperStyleTransitionStateMake(style, style, 0), factory);
}

bool HTWallpaperControllerCoordinator::setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(
    HTWallpaperStyleTransitionState state, const std::optional<std::string>& bundleID, int priority,
    const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    return update(bundleID, priority, state, factory);
}

bool HTWallpaperControllerCoordinator::removeHomescreenStyleForBundleIDPriorityAnimationFactory(
    const std::optional<std::string>& bundleID, int priority, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    return update(bundleID, priority, std::nullopt, factory);
}

bool HTWallpaperControllerCoordinator::update(const std::optional<std::string>& bundleID, int priority,
                                              const std::optional<HTWallpaperStyleTransitionState>& state,
                                              const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    auto controller = controller_.lock();
    // Without a bundle identifier or a living controller nothing is stored, so the tables stay as
    // they were.
    if (!bundleID || !controller)
        return false;
    // Requests at these priorities aren't tied to the primary application: bundleID has to be
    // present but is otherwise unused, and the result is the controller's own answer.
    if (priority != HTWallpaperStylePriorityApplication && priority != HTWallpaperStylePriorityApplicationAnimation)
        return state ? controller->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
                           *state, priority, 1, factory)
                     : controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(priority, 1, factory);
    // Must stay a reference, or the edit below would change a copy and reconcile() would not see
    // it.
    auto& table = priority == HTWallpaperStylePriorityApplication ? bundleIDToApplicationTransitionStates_
                                                                  : bundleIDToApplicationAnimationTransitionStates_;
    if (state)
        table[*bundleID] = HTWallpaperStyleTransitionStateWrapper::wrapperWithState(*state);
    else
        table.erase(*bundleID);
    // Runs even when the erase found nothing, so each call reapplies the current primary's
    // requests.
    return reconcile(*bundleID, factory);
}

// Call only while the caller holds a strong reference to the controller, as update() does; the
// pointer locked here is used without a null check.
bool HTWallpaperControllerCoordinator::reconcile(const std::string& modifiedBundleID,
                                                 const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    auto controller = controller_.lock();
    // Read once, so both priorities and the returned value are judged against the same layout.
    const Layout layout = layoutProvider()();
    // The begin and end calls must carry the same reason and enclose both priorities. The factory
    // is also given to the end call.
    controller->beginDelayingHomescreenStyleChangesForReason(coordinatorReason());
    for (int priority : {HTWallpaperStylePriorityApplication, HTWallpaperStylePriorityApplicationAnimation}) {
        const auto& table = priority == HTWallpaperStylePriorityApplication ? bundleIDToApplicationTransitionStates_
                                                                            : bundleIDToApplicationAnimationTransitionStates_;
        // No primary and a primary without a request both end as table.end(), which clears that
        // priority on the controller. A style left by the previous primary therefore doesn't
        // linger.
        const auto found = layout.primary ? table.find(*layout.primary) : table.end();
        if (found != table.end())
            controller->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(found->second->state(),
                                                                                                 priority, 1, factory);
        else
            controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(priority, 1, factory);
    }
    auto registry = HTApplicationController::sharedInstance();
    for (const std::string& identifier : layout.identifiers) {
        if (!registry || !registry->applicationWithBundleIdentifier(identifier))
            continue;
        // No application here is translucent, so every one is hosted over black. A colour kept
        // for later draws nothing now, so the factory has nothing of it to animate.
        backgroundColors_[identifier] = PWColor::colorWithWhiteAlpha(0, 1);
    }
    controller->endDelayingHomescreenStyleChangesForReasonAnimationFactory(coordinatorReason(), factory);
    // Tells whether the modified application is in the layout, not whether its style was applied.
    // With identifiers A and B and A primary, a request for B is stored and returns true, yet the
    // controller receives A's states.
    return std::find(layout.identifiers.begin(), layout.identifiers.end(), modifiedBundleID) != layout.identifiers.end();
}

std::string HTWallpaperControllerCoordinator::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    if (bundleIDToApplicationTransitionStates_.empty() && bundleIDToApplicationAnimationTransitionStates_.empty())
        return builder->build();
    auto section = [](const auto& table) {
        FNValue::Dictionary values;
        for (const auto& [identifier, wrapper] : table)
            values[identifier] = FNValue(wrapper->description());
        return values;
    };
    builder->appendBodySectionWithName("", [&] {
        builder->appendDictionarySection(section(bundleIDToApplicationTransitionStates_), "applicationStates", true);
        builder->appendDictionarySection(section(bundleIDToApplicationAnimationTransitionStates_),
                                         "applicationAnimationStates", true);
    });
    return builder->build();
}

// Answers from the stored requests, so it can be true for an application that isn't primary and
// whose style isn't showing.
bool HTWallpaperControllerCoordinator::hasHomescreenStyleForBundleIDPriority(const std::string& bundleID, int priority) const
{
    if (priority == HTWallpaperStylePriorityApplication)
        return bundleIDToApplicationTransitionStates_.contains(bundleID);
    if (priority == HTWallpaperStylePriorityApplicationAnimation)
        return bundleIDToApplicationAnimationTransitionStates_.contains(bundleID);
    // update() stores nothing for other priorities, so there is no per-application record to
    // consult.
    return false;
}
