#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a key of the host's keyboard stands for on the simulated device: a hardware button held
// while the key is, or the ringer switch turned over at each press.
enum class HWDeviceControl { HomeButton, LockButton, VolumeUp, VolumeDown, RingerSwitch };

struct HWButtonKey {
    // The key's name as the window system names it ("H", "Up").
    std::string_view keyName;
    HWDeviceControl control;
    // What it does, for the help text.
    std::string_view meaning;
};

// Every key the window answers, in the order the help lists them.
const std::vector<HWButtonKey>& HWButtonKeys();
// The control of the key of that name, nothing for a key that stands for none.
std::optional<HWDeviceControl> HWDeviceControlForKeyName(std::string_view keyName);
// The keys and the mouse, one line each, for --help and the README.
std::string HWWindowControlsHelp();
