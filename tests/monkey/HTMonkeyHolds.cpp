/*
 * Turns the shell's current holds into text lines, either all of them or just those of transitions
 * and animations, so that the monkey's checks can compare and search them.
 */
#include "monkey/HTMonkeyHolds.h"

#include "alerts/HTAlertItemsController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTNotifications.h"
#include "foundation/FNHoldRegistry.h"

#include <algorithm>
#include <set>

namespace {

// The kinds of hold a transition or an animation takes for its own length.
const std::set<std::string>& transientKinds()
{
    // Matched whole against a hold's kind, so a registered hold of a kind spelled differently is
    // left out of the transient list.
    static const std::set<std::string> kinds{"bulletin window busy", "alerts pending", "significant animation",
                                             "significant animations", "motion effects disabled"};
    return kinds;
}

} // namespace

std::vector<std::string> HTMonkeyHoldsNow()
{
    std::vector<std::string> held;
    for (const auto& hold : FNHoldRegistry::holds())
        held.push_back(hold.description());
    return held;
}

std::vector<std::string> HTMonkeyTransientHoldsNow()
{
    std::vector<std::string> held;
    for (const auto& hold : FNHoldRegistry::holds())
        if (transientKinds().count(hold.kind))
            held.push_back(hold.description());
    // Asked of the holders themselves too, for those not registered yet.
    for (const auto& reason : HTBulletinWindowController::sharedInstance()->busyReasons())
        held.push_back("bulletin window busy \"" + reason + "\" (HTBulletinWindowController)");
    // The quotes around the reason matter: transientHoldsOwed() searches for
    // "HTFullscreenAlertIsActive" with its quotes to excuse that hold.
    for (const auto& reason : HTAlertItemsController::sharedInstance()->forcePendingReasons())
        held.push_back("alerts pending \"" + reason + "\" (HTAlertItemsController)");
    if (HTIsSignificantAnimationInProgress())
        held.push_back("significant animation \"in progress\" (shell)");
    // Sorting puts equal lines side by side, which unique needs; a hold found both in the registry
    // and at its holder then counts once, provided both spell it identically.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    return held;
}
