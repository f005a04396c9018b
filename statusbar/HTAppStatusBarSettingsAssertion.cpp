#include "statusbar/HTAppStatusBarSettingsAssertion.h"

#include "foundation/FNAssert.h"
#include "foundation/FNHoldRegistry.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWMutableSettings.h"
#include "statusbar/HTAppStatusBarManager.h"

#include <array>

namespace {

std::shared_ptr<GWSettings> hiddenSettings(bool hidden)
{
    auto settings = std::make_shared<GWMutableSettings>();
    settings->setFlagForSetting(GWSettingFlagForBool(hidden), HTAppStatusBarSettingHidden);
    return settings;
}

// The live assertions are holds: a test can ask who still hides the status bar.
void registerHoldSource()
{
    static const bool registered = [] {
        FNHoldRegistry::addProcessWideSource("HTAppStatusBarSettingsAssertion", [](FNHoldReport& report) {
            auto manager = HTAppStatusBarManager::sharedInstanceIfExists();
            if (!manager)
                return;
            for (const auto* assertion : manager->_statusBarSettingsAssertions())
                report.add(assertion->statusBarHidden() ? "status bar hidden" : "status bar shown", assertion->reason(),
                           "HTAppStatusBarSettingsAssertion level " + std::to_string(assertion->level()));
        });
        return true;
    }();
    (void)registered;
}

} // namespace

HTAppStatusBarSettingsAssertion::HTAppStatusBarSettingsAssertion(std::shared_ptr<GWSettings> settings, unsigned level,
                                                                 std::string reason)
    : settings_(settings ? settings->copy() : nullptr), level_(level), reason_(std::move(reason))
{
    if (level_ > 9)
        FNRaiseInternalInconsistency("invalid status bar settings level");
    if (!settings_)
        FNRaiseInternalInconsistency("invalid status bar settings");
    if (reason_.empty())
        FNRaiseInternalInconsistency("invalid reason");
    registerHoldSource();
    HTAppStatusBarManager::sharedInstance()->_addStatusBarSettingsAssertion(this);
}

HTAppStatusBarSettingsAssertion::HTAppStatusBarSettingsAssertion(bool statusBarHidden, unsigned level, std::string reason)
    : HTAppStatusBarSettingsAssertion(hiddenSettings(statusBarHidden), level, std::move(reason))
{
}

HTAppStatusBarSettingsAssertion::~HTAppStatusBarSettingsAssertion()
{
    invalidate();
}

bool HTAppStatusBarSettingsAssertion::statusBarHidden() const
{
    return settings_->boolForSetting(HTAppStatusBarSettingHidden);
}

void HTAppStatusBarSettingsAssertion::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    if (auto manager = HTAppStatusBarManager::sharedInstanceIfExists())
        manager->_removeStatusBarSettingsAssertion(this);
}

std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> HTAppStatusBarSettingsAssertion::validAssertions()
{
    std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> assertions;
    auto manager = HTAppStatusBarManager::sharedInstanceIfExists();
    if (!manager)
        return assertions;
    for (auto* assertion : manager->_statusBarSettingsAssertions())
        if (auto shared = std::dynamic_pointer_cast<HTAppStatusBarSettingsAssertion>(assertion->weak_from_this().lock()))
            assertions.push_back(shared);
    return assertions;
}

std::string HTAppStatusBarSettingsAssertion::nameForLevel(unsigned level)
{
    static constexpr std::array<const char*, 9> kNames = {"homescreen",         "folder",
                                                          "shortcut menu",      "foreground app",
                                                          "foreground app animation", "fullscreen alert",
                                                          "fullscreen alert animation", "app switcher",
                                                          "power down"};
    return level < kNames.size() ? kNames[level] : "invalid";
}

std::string HTAppStatusBarSettingsAssertion::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBodySectionWithName("", [&] {
        builder->appendObject(settings_, "settings");
        builder->appendString(nameForLevel(level_), "level");
        builder->appendString(reason_, "reason");
    });
    return builder->build();
}
