#include "switcher/HTAppSuggestionManager.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "managedconfig/MNProfileConnection.h"
#include "settings/HTLockScreenSlideUpAppSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTBestAppSuggestion.h"

namespace {

std::shared_ptr<HTLockScreenSlideUpAppSettings> slideUpAppSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSlideUpAppSettings();
}

} // namespace

std::shared_ptr<HTAppSuggestionManager> HTAppSuggestionManager::sharedInstance()
{
    static FNProcessWide<HTAppSuggestionManager> shared([] {
        auto manager = std::make_shared<HTAppSuggestionManager>();
        slideUpAppSettings()->addKeyObserver(manager);
        // Nobody can have heard of a suggestion yet: the first one is not posted.
        manager->_updateSuggestion();
        return manager;
    });
    return shared.get();
}

bool HTAppSuggestionManager::isAssistantAllowedWhileLocked()
{
    return MNProfileConnection::sharedConnection()->effectiveBoolValueForSetting(MNFeatureAssistantWhileLockedAllowed) == 1;
}

void HTAppSuggestionManager::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key == "slideUpAppSelection")
        _recomputeSuggestion();
}

void HTAppSuggestionManager::_recomputeSuggestion()
{
    _updateSuggestion();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSuggestedAppChangedNotification, nullptr);
}

void HTAppSuggestionManager::_updateSuggestion()
{
    const auto bundleIdentifier = slideUpAppSettings()->bundleIdentifierForCurrentSelection();
    if (!bundleIdentifier) {
        current_ = nullptr;
    } else if (!current_ || current_->bundleIdentifier != bundleIdentifier) {
        current_ = std::make_shared<HTBestAppSuggestion>();
        current_->bundleIdentifier = bundleIdentifier;
    }
}

void HTAppSuggestionManager::startFetchingPayloadForAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    if (suggestion)
        ++payloadFetchCount_;
}

void HTAppSuggestionManager::noteActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion,
                                                                      int source)
{
    feedback_.push_back({suggestion, source, true});
}

void HTAppSuggestionManager::noteNotActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion,
                                                                         int source)
{
    feedback_.push_back({suggestion, source, false});
}
