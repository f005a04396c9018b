/*
 * Keeps one table of host keys and reads it both to translate a key name into a device control and
 * to print the help, so a key added to the table is answered and documented together.
 */
#include "hostwindow/HWButtonKeys.h"

#include <algorithm>

const std::vector<HWButtonKey>& HWButtonKeys()
{
    // Built at the first call and kept until the program ends, which makes the returned reference
    // safe to hold. The string views point at literals and need no owner.
    static const std::vector<HWButtonKey> keys = {
        {"H", HWDeviceControl::HomeButton, "home button (press twice quickly for the switcher, hold for the assistant)"},
        {"L", HWDeviceControl::LockButton, "lock button (hold for power off; H held then L takes a screenshot)"},
        {"Up", HWDeviceControl::VolumeUp, "volume up"},
        {"Down", HWDeviceControl::VolumeDown, "volume down"},
        {"R", HWDeviceControl::RingerSwitch, "ringer switch (each press turns it over: silent, then ringing)"},
    };
    return keys;
}

std::optional<HWDeviceControl> HWDeviceControlForKeyName(std::string_view keyName)
{
    const auto& keys = HWButtonKeys();
    // The match is exact and heeds case: "H" finds the home button, "h" finds nothing.
    auto found = std::find_if(keys.begin(), keys.end(), [&](const HWButtonKey& key) { return key.keyName == keyName; });
    if (found == keys.end())
        return std::nullopt;
    return found->control;
}

std::string HWWindowControlsHelp()
{
    // Two columns: what the person does, then what the device feels.
    auto line = [](std::string what, std::string_view meaning) {
        // Pads the first column to 22 characters but leaves at least two spaces: "key H" grows
        // from 5 to 22, while a text of 25 would grow to 27 and push its meaning to the right.
        what.resize(std::max<std::size_t>(what.size() + 2, 22), ' ');
        return "  " + what + std::string(meaning) + "\n";
    };
    std::string help = line("left mouse button", "a finger: click to tap, drag to swipe");
    help += line("right mouse button", "a long press where it is clicked");
    for (const auto& key : HWButtonKeys())
        help += line("key " + std::string(key.keyName), key.meaning);
    return help;
}
