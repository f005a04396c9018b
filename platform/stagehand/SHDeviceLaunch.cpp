/*
 * Turns the command line into launch options and makes the device they name ready to boot. parse
 * only checks the shape of the arguments; SHPrepareDevice then touches the disk and ends by
 * handing the chosen folder to FNDevice as the root path. Without a device directory it works on a
 * copy kept in the state folder, made once and used again on later runs, and refreshes that copy's
 * plug-in code each time. Both the copying and the plug-in placing write under a ".partial" name
 * first and rename when done.
 */
#include "stagehand/SHDeviceLaunch.h"

#include "foundation/FNDevice.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

// Reads left to right, so an option given twice keeps its last value. The first argument it cannot
// take ends the parse with no options at all, and error, which may be null, receives the reason.
std::optional<SHDeviceLaunchOptions> SHDeviceLaunchOptions::parse(int argc, char** argv, std::string* error)
{
    SHDeviceLaunchOptions options;
    // Maps each option that takes a value to the string member it fills, so a new one needs only a
    // row here. Flags without a value are handled before the lookup.
    const std::pair<std::string_view, std::string SHDeviceLaunchOptions::*> valued[] = {
        {"--device", &SHDeviceLaunchOptions::deviceDirectory},
        {"--state", &SHDeviceLaunchOptions::stateDirectory},
        {"--demo", &SHDeviceLaunchOptions::demoDevice},
        {"--log-file", &SHDeviceLaunchOptions::logFile},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (argument == "--verbose") {
            options.logLevel = FNLogLevel::Debug;
            continue;
        }
        if (argument == "--no-window") {
            options.window = false;
            continue;
        }
        auto known = std::find_if(std::begin(valued), std::end(valued),
                                  [&](const auto& entry) { return entry.first == argument; });
        if (known == std::end(valued)) {
            if (error)
                *error = FNFormat("unknown argument %@", std::string(argument));
            return std::nullopt;
        }
        // Checked before i is advanced, so an option that comes last is refused instead of reading
        // past the arguments.
        if (i + 1 >= argc || !argv[i + 1]) {
            if (error)
                *error = FNFormat("%@ needs a value", std::string(argument));
            return std::nullopt;
        }
        // The next argument is taken as it stands, even one that looks like an option: "--state
        // --verbose" sets stateDirectory to "--verbose" and leaves the log level alone.
        options.*(known->second) = argv[++i];
    }
    // The name is later joined to the state folder and to the bundled devices' folder, so "../x"
    // or "a/b" would lead out of them. Whether a device of that name exists is found out only in
    // SHPrepareDevice.
    if (options.demoDevice.find('/') != std::string::npos || options.demoDevice.starts_with(".")) {
        if (error)
            *error = "--demo takes the name of a bundled device";
        return std::nullopt;
    }
    return options;
}

std::string SHDeviceLaunchOptions::usage()
{
    return "usage: hearth [--device DIR | --demo demo-phone|demo-tablet] [--state DIR] [--log-file FILE] [--verbose] "
           "[--no-window]";
}

// The state folder is worked out at the call, so the text shows the path this user would really
// get.
std::string SHDeviceLaunchOptions::help()
{
    return usage() + "\n"
           "Boots the shell on a simulated device and runs it until Ctrl-C.\n"
           "\n"
           "  --device DIR     boot the device in DIR, which the shell then writes to. DIR holds device.plist\n"
           "                   (the device class, its screens' size and scale, which hardware it has),\n"
           "                   Applications/<name>.app/Info.plist for each installed application,\n"
           "                   System/Library for the system's resources and home/ for the user's data\n"
           "                   (devices/demo-phone in the source tree is a complete example)\n"
           "  --demo NAME      boot the bundled demo device NAME: demo-phone (the default) or demo-tablet;\n"
           "                   it is copied on first run into the state folder and that copy boots\n"
           "  --state DIR      the state folder that keeps the demo devices' copies; by default\n"
           "                   $XDG_STATE_HOME/hearth, else ~/.local/state/hearth (here: " +
           SHDefaultStateDirectory() +
           ")\n"
           "  --log-file FILE  also append every line of the log to FILE; the terminal keeps showing it\n"
           "  --verbose        log the shell's internals too (debug level), on the terminal and in the file\n"
           "  --no-window      show no window even where a display is available\n"
           "  --help           show this and end\n";
}

std::string SHBundledDeviceDirectory(const std::string& name)
{
    return (fs::path(HEARTH_DEVICES_DIR) / name).string();
}

std::string SHDefaultStateDirectory()
{
    // A variable that is set but empty counts as unset. With XDG_STATE_HOME=/x the result is
    // /x/hearth; with only HOME=/home/u it is /home/u/.local/state/hearth.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return (fs::path(state) / "hearth").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "state" / "hearth").string();
    return (fs::temp_directory_path() / "hearth-state").string();
}

// Walks two levels: a file at <built>/<bundle>/<code> goes to
// System/Library/HearthPlugins/<bundle>/<code> under the device root. One file that fails does not
// stop the others; it only turns the result false.
bool SHInstallBuiltPlugins(const std::string& deviceRoot)
{
    std::error_code error, ignored;
    const fs::path bundles = fs::path(deviceRoot) / "System" / "Library" / "HearthPlugins";
    bool written = true;
    // If the folder cannot be opened, the error code is set and the iterator equals the end, so
    // the loop is passed over and the failure is reported below it.
    for (const auto& built : fs::directory_iterator(HEARTH_PLUGINS_DIR, error)) {
        const fs::path bundle = bundles / built.path().filename();
        if (!fs::is_directory(bundle, ignored))
            continue;
        for (const auto& code : fs::directory_iterator(built.path(), error)) {
            // Written beside and renamed: a shell still running the old code keeps its mapping whole.
            const fs::path target = bundle / code.path().filename();
            // The partial file sits in the bundle itself, which keeps the rename within one
            // folder.
            const fs::path partial = target.string() + ".partial";
            std::error_code failed;
            fs::copy_file(code.path(), partial, fs::copy_options::overwrite_existing, failed);
            if (!failed)
                fs::rename(partial, target, failed);
            if (failed) {
                // Removes what a failed copy or rename left, so no partial file stays in the
                // bundle.
                fs::remove(partial, ignored);
                FNLogError("Could not place the plug-in code %@ into %@: %s", code.path().string(), bundle.string(), failed.message());
                written = false;
            }
        }
    }
    if (error) {
        FNLogError("Could not read the built plug-ins in %@: %s", std::string(HEARTH_PLUGINS_DIR), error.message());
        return false;
    }
    return written;
}

bool SHPrepareDevice(const SHDeviceLaunchOptions& options)
{
    // Logging is set up before anything else, so the failures reported further down already follow
    // the chosen level and reach the log file.
    FNLogSetMinimumLevel(options.logLevel);
    if (!options.logFile.empty())
        FNLogSetFile(options.logFile);

    std::error_code error;
    std::string device = options.deviceDirectory;
    // A device directory given by the user wins over the demo name and the state folder, and is
    // booted in place: nothing is copied and no plug-in code is laid into it.
    if (device.empty()) {
        const fs::path state = options.stateDirectory.empty() ? SHDefaultStateDirectory() : options.stateDirectory;
        const fs::path copy = state / options.demoDevice;
        // device.plist tells whether a copy is there. An existing copy is kept as it is, so what
        // the shell wrote into it survives to the next run.
        if (!fs::exists(copy / "device.plist", error)) {
            const fs::path source = SHBundledDeviceDirectory(options.demoDevice);
            if (!fs::exists(source / "device.plist", error)) {
                FNLogError("No bundled device named %@", options.demoDevice);
                return false;
            }
            // Copy beside the target and rename, so an interrupted copy is never booted.
            const fs::path partial = state / (options.demoDevice + ".partial");
            // Clears what an interrupted run left. The copy below does not overwrite, so a
            // leftover file would make it fail.
            fs::remove_all(partial, error);
            fs::create_directories(state, error);
            fs::copy(source, partial, fs::copy_options::recursive, error);
            // The rename runs only if the copy succeeded, and the comma then tests the rename's
            // own result, so either failure ends here.
            if (error || (fs::rename(partial, copy, error), error)) {
                FNLogError("Could not copy the demo device into %@: %s", copy.string(), error.message());
                return false;
            }
            FNLog("Copied the demo device %@ into %@", options.demoDevice, copy.string());
        }
        // The copy runs this build's plug-ins, also when an earlier build made it.
        SHInstallBuiltPlugins(copy.string());
        device = copy.string();
    }
    const fs::path root = fs::absolute(device, error);
    if (error || !fs::is_directory(root, error)) {
        FNLogError("The device directory %@ does not exist", device);
        return false;
    }
    // Made absolute and with links resolved, so the root does not shift if the working directory
    // changes later.
    FNDevice::setRootPath(fs::weakly_canonical(root, error).string());
    return true;
}
