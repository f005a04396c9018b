/*
 * Keeps a do-not-disturb button in step with the settings gateway in both directions. While
 * active, three gateway handlers feed in the enabled flag, the override status and the scheduled
 * override, and a user's tap sends the new status out through the same gateway. The status text is
 * built on demand from the stored status and override, so a resume time is added only when the
 * status is Off and a scheduled override is known.
 */
#include "controlcenter/HTCCDoNotDisturbSetting.h"

#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDateFormatterCache.h"
#include "groundwork/GWDateTimeCache.h"
#include "iconmodel/HTIconSupport.h"
#include "postwall/POBehaviorOverride.h"
#include "postwall/POSettingsGateway.h"

namespace {

// Transition dates tried for the next active start: the first and ten more.
constexpr int kHTCCDNDTransitionDatesTried = 11;

} // namespace

std::string HTCCDoNotDisturbSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_DND_NAME");
}

HTCCDoNotDisturbSetting::~HTCCDoNotDisturbSetting()
{
    _tearDown();
}

void HTCCDoNotDisturbSetting::activate()
{
    // Starting from a torn-down state lets a repeated activation replace the old gateway instead
    // of leaving its handlers in place beside the new ones.
    _tearDown();
    setEnabled(false);
    settingsGateway_ = std::make_shared<POSettingsGateway>(FNQueue::main());
    // This object owns the gateway, which holds the handlers, so a strong capture would form a
    // cycle that keeps both alive. shared_from_this also requires that a shared_ptr already owns
    // the object.
    std::weak_ptr<HTCCDoNotDisturbSetting> weakSelf = std::static_pointer_cast<HTCCDoNotDisturbSetting>(shared_from_this());
    // A change reported by the gateway passes false for updateServer, so it moves the switch
    // without being written back.
    settingsGateway_->setActiveBehaviorOverrideTypesChangeHandler([weakSelf](std::uint32_t types, unsigned source) {
        if (auto self = weakSelf.lock())
            self->_setDNDEnabledUpdateServerSource(types == POBehaviorOverrideTypeQuietMode, false, source);
    });
    settingsGateway_->setBehaviorOverrideStatusChangeHandler([weakSelf](int status) {
        if (auto self = weakSelf.lock())
            self->_setDNDStatus(status);
    });
    settingsGateway_->setBehaviorOverridesChangeHandler([weakSelf](const auto& overrides) {
        if (auto self = weakSelf.lock())
            self->_updateActiveOverrides(overrides);
    });
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCDoNotDisturbSetting::deactivate()
{
    _tearDown();
    HTCCSettingModule::deactivate();
}

// Runs from activate, deactivate and the destructor, so it has to work with no gateway present.
// The handlers are cleared before the gateway is invalidated and released.
void HTCCDoNotDisturbSetting::_tearDown()
{
    if (settingsGateway_) {
        settingsGateway_->setActiveBehaviorOverrideTypesChangeHandler(nullptr);
        settingsGateway_->setBehaviorOverrideStatusChangeHandler(nullptr);
        settingsGateway_->setBehaviorOverridesChangeHandler(nullptr);
        settingsGateway_->invalidate();
    }
    settingsGateway_ = nullptr;
    activeOverride_ = nullptr;
    activeStatus_ = 0;
}

void HTCCDoNotDisturbSetting::_updateState()
{
    setInoperative(false);
}

bool HTCCDoNotDisturbSetting::_toggleState()
{
    const bool on = !isEnabled();
    FNLogDebug("%s %@", "HTCCDoNotDisturbSetting::_toggleState", on ? "ENABLED" : "DISABLED");
    _setDNDEnabledUpdateServerSource(on, true, 0);
    return true;
}

void HTCCDoNotDisturbSetting::_setDNDEnabledUpdateServerSource(bool enabled, bool updateServer, unsigned source)
{
    // An unchanged state ends here: nothing is sent and activeStatus_ keeps its value.
    if (enabled == isEnabled())
        return;
    FNLogDebug("%s %@", "HTCCDoNotDisturbSetting::_setDNDEnabledUpdateServerSource", enabled ? "ENABLED" : "DISABLED");
    if (updateServer) {
        activeStatus_ = enabled ? POBehaviorOverrideStatusOn : POBehaviorOverrideStatusOff;
        FNLogDebug("%s setting behavior override status to: %d", "HTCCDoNotDisturbSetting::_setDNDEnabledUpdateServerSource",
                   activeStatus_);
        if (settingsGateway_)
            settingsGateway_->setBehaviorOverrideStatusSource(activeStatus_, source);
    }
    setEnabled(enabled);
}

void HTCCDoNotDisturbSetting::_updateActiveOverrides(const std::vector<std::shared_ptr<POBehaviorOverride>>& overrides)
{
    // Cleared first, so a list that is empty or has no match leaves no override; otherwise the
    // first quiet-mode entry with either scheduled mode wins.
    activeOverride_ = nullptr;
    for (const auto& candidate : overrides)
        if (candidate && (candidate->overrideType() & POBehaviorOverrideTypeQuietMode) &&
            (candidate->mode() & (POBehaviorOverrideModeScheduled | POBehaviorOverrideModeScheduledWhileLocked))) {
            activeOverride_ = candidate;
            return;
        }
}

std::shared_ptr<HTControlCenterStatusUpdate> HTCCDoNotDisturbSetting::statusUpdate() const
{
    auto update = HTCCSettingModule::statusUpdate();
    if (activeStatus_ != POBehaviorOverrideStatusOff || !activeOverride_)
        return update;
    std::optional<FNDate> date = activeOverride_->nextOverrideTransitionDateAfterDate(FNDate::now());
    // A transition may be the end of a quiet period, so dates are skipped until the override is
    // active at one. With quiet from 22:00 to 07:00 switched off at 23:00, an inactive 07:00 is
    // passed over and 22:00 tomorrow is taken. After the eleventh inactive date the search gives
    // up and leaves date empty.
    for (int tried = 1; date && !activeOverride_->isActiveForDate(*date); ++tried)
        date = tried < kHTCCDNDTransitionDatesTried ? activeOverride_->nextOverrideTransitionDateAfterDate(*date) : std::nullopt;
    if (!date)
        return update;
    auto days = GWDateTimeCache::sharedInstance();
    auto formatters = GWDateFormatterCache::sharedInstance();
    std::string key = "CONTROL_CENTER_STATUS_DND_RESUME_DATE_TIME";
    std::string text;
    if (days->isToday(*date) || days->isTomorrow(*date)) {
        key = days->isToday(*date) ? "CONTROL_CENTER_STATUS_DND_RESUME_TODAY_TIME" : "CONTROL_CENTER_STATUS_DND_RESUME_TOMORROW_TIME";
        text = formatters->formatDateAsTimeStyle(*date);
    } else {
        text = formatters->formatDateAsAbbreviatedDayMonthWithTimeStyle(*date);
    }
    update->addStatusString(FNFormat(HTIconLocalizedShellString(key), text));
    return update;
}
