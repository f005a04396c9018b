/*
 * Opens the clock application through the shortcut module's launch path, adding a timer-section
 * URL unless the defaults disable it.
 */
#include "controlcenter/HTCCTimerShortcut.h"

#include "controlcenter/HTCCDuskmodeSetting.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "timekeeper/ClockSyncManager.h"

namespace {

// The clock application's timer section.
constexpr int kHTCCClockTimerSection = 3;

} // namespace

std::string HTCCTimerShortcut::classDisplayName()
{
    return "Timer";
}

std::optional<std::string> HTCCTimerShortcut::glyphNameForState(unsigned) const
{
    return HTCCDuskmodeSetting::shortcutGlyphName("ControlCenterGlyphClock");
}

bool HTCCTimerShortcut::_toggleState()
{
    // Left empty, it opens the clock with no section asked for.
    std::optional<std::string> url;
    if (!HTDefaults::localDefaults()->controlCenterDefaults()->shouldDisableLaunchingClockToTimer())
        url = ClockSyncManager::urlForClockAppSection(kHTCCClockTimerSection);
    // Dereferenced without a check: the constructor sets the identifier, and it must stay set.
    activateAppWithDisplayIDURL(*displayID(), url);
    return true;
}
