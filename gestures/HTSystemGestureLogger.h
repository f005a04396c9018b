#pragma once

#include "core/HTFileLogger.h"

#include <memory>
#include <set>
#include <string>

// The file log of system gesture events "HTSystemGestureLog": one category per gesture family,
// each switched on by an option word of the gesture defaults' logging options. Off (level -1)
// while no category is on.
class HTSystemGestureLogger : public HTFileLogger {
public:
    static std::shared_ptr<HTSystemGestureLogger> sharedInstance();

    // Enables the categories the options name, keeps the logger's own name in the stored options
    // in step with whether any is on, and switches the logger on or off with them.
    void reloadFromDefaults() override;
    bool isCategoryEnabled(const std::string& category) const { return enabledCategories_.contains(category); }
    // Writes the line when the category is on and the level is at least 3.
    void logForCategory(const std::string& category, const std::string& line);

    // SHFileLogger
    std::string name() const override { return "HTSystemGestureLog"; }
    std::string logPreferenceName() const override { return "HTDefaultKeySystemGestureLoggingOptions"; }
    std::string logPrefixForCategoryDestination(const std::string& category, std::uint32_t destination) const override;

protected:
    std::atomic<int>& levelStorage() const override;

private:
    void _disableAllCategories() { enabledCategories_.clear(); }

    std::set<std::string> enabledCategories_;
};

// The app switcher's gestures' category.
inline constexpr const char* HTAppSwitcherSystemGestureLogCategory = "HTAppSwitcherSystemGestureLog";

// Logs a formatted line of a gesture family's category (nothing formatted while off).
template <typename... Args>
void HTSystemGestureLog(const std::string& category, std::string_view format, const Args&... args)
{
    auto logger = HTSystemGestureLogger::sharedInstance();
    if (logger->level() >= 3 && logger->isCategoryEnabled(category))
        logger->logForCategory(category, FNFormat(format, args...));
}
