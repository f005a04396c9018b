#include "gestures/HTSystemGestureLogger.h"

#include "core/HTDefaults.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

std::atomic<int> gestureLogLevel{-1};
const FNProcessStateReset kResetGestureLogLevel([] { gestureLogLevel.store(-1); });

const std::vector<std::pair<std::string, std::string>>& optionCategories()
{
    static const std::vector<std::pair<std::string, std::string>> options = {
        {"detailed", "HTSystemGestureDetailLog"},
        {"controlCenter", "HTControlCenterSystemGestureLog"},
        {"notificationCenter", "HTNotificationCenterSystemGestureLog"},
        {"bannerDismiss", "HTBannerDismissSystemGestureLog"},
        {"snakebite", "HTSnakebiteSystemGestureLog"},
        {"scrunch", "HTScrunchSystemGestureLog"},
        {"appSwitcher", "HTAppSwitcherSystemGestureLog"},
        {"switchApp", "HTSwitchAppSystemGestureLog"},
        {"shortcutMenu", "HTShortcutMenuSystemGestureLog"},
    };
    return options;
}

} // namespace

std::shared_ptr<HTSystemGestureLogger> HTSystemGestureLogger::sharedInstance()
{
    static FNProcessWide<HTSystemGestureLogger> logger([] {
        auto made = std::make_shared<HTSystemGestureLogger>();
        made->reloadFromDefaults();
        return made;
    });
    return logger.get();
}

std::atomic<int>& HTSystemGestureLogger::levelStorage() const
{
    return gestureLogLevel;
}

void HTSystemGestureLogger::reloadFromDefaults()
{
    _disableAllCategories();
    auto defaults = HTDefaults::localDefaults()->gestureDefaults();
    const FNValue stored = defaults->systemGestureLoggingOptions();
    FNValue::Array options = stored.isArray() ? *stored.asArray() : FNValue::Array{};
    for (const FNValue& option : options) {
        if (!option.isString())
            continue;
        for (const auto& [word, category] : optionCategories())
            if (option.stringValue() == word)
                enabledCategories_.insert(category);
    }
    const bool anyOn = !enabledCategories_.empty();
    const auto isName = [this](const FNValue& option) { return option.isString() && option.stringValue() == name(); };
    const bool hasName = std::any_of(options.begin(), options.end(), isName);
    if (anyOn && !hasName) {
        options.push_back(FNValue(name()));
        defaults->setSystemGestureLoggingOptions(FNValue(options));
    } else if (!anyOn && hasName) {
        std::erase_if(options, isName);
        defaults->setSystemGestureLoggingOptions(FNValue(options));
    }
    if (anyOn)
        enabledCategories_.insert(name());
    _setEnabled(anyOn);
}

void HTSystemGestureLogger::logForCategory(const std::string& category, const std::string& line)
{
    logAtLevel(3, category, line);
}

std::string HTSystemGestureLogger::logPrefixForCategoryDestination(const std::string& category, std::uint32_t) const
{
    if (category.empty())
        return "systemGesture";
    if (category.size() > 5 && category.starts_with("HT") && category.ends_with("Log")) {
        std::string prefix = category.substr(2, category.size() - 5);
        prefix[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(prefix[0])));
        return prefix;
    }
    return category;
}
