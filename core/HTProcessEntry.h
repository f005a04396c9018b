#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The shell's process entry: everything that runs before the application object exists. It
// never returns while the shell runs; its result is the system-application entry's.
int HTProcessMain(int argc, char** argv);

// How much of its heap the shell's program puts on large pages at its start, before anything
// grows it: about what a boot with a few thousand applications and its launches keep in use.
inline constexpr std::size_t kHTHeapOnLargePages = std::size_t(64) << 20;

// Watches the preferred languages from the start of the process: a real change ends the process
// (before the application object exists) or relaunches the shell, once.
class HTLanguageChangeWatcher {
public:
    using Languages = std::optional<std::vector<std::string>>;

    static HTLanguageChangeWatcher& shared();

    // Keeps the languages of this boot and starts observing the two system-wide notifications.
    void start();
    void handleLanguageChanged();
    void handleLanguageResetReady();

    const Languages& bootLanguages() const { return bootLanguages_; }
    bool relaunchPending() const { return relaunchPending_; }
    void setBootLanguagesForTesting(Languages languages) { bootLanguages_ = std::move(languages); }

private:
    void checkLanguages(bool synchronizeDefaults);

    Languages bootLanguages_;
    bool relaunchPending_ = false;
    bool observing_ = false;
};

// After an operating-system update (or on the first start ever) clears stale caches, moves the
// wallpaper files into the shell's directory and records the running build. Answers whether it ran.
bool HTRunUpdateMigrationIfNeeded();
// Whether the device had booted the shell before this run: a system build was recorded when the
// run began (before the update migration recorded this one), or the shell's defaults were there but
// damaged.
bool HTDeviceHadBootedBefore();
