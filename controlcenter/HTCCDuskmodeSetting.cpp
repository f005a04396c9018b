/*
 * Drives a night-colour button from the blue light client and turns the client's schedule into a
 * status sentence. Status arrives either by notification or by a direct read, and both end in
 * _applyStatus, which caches it and sets the button. A tap reads the status afresh, may put an
 * alert in between, then writes to the client and reads back. The status text works from the
 * cached copy alone, through static helpers that take the time and locale as arguments.
 */
#include "controlcenter/HTCCDuskmodeSetting.h"

#include "accessibility/ACSettings.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "device/HTBlueLightReductionController.h"
#include "foundation/FNDate.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimeZone.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWAlertController.h"

std::string HTCCDuskmodeSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_DUSKMODE_SETTING_NAME");
}

// The section makes no difference: support depends on the display hardware alone.
bool HTCCDuskmodeSetting::isSupported(int /*section*/)
{
    return _isSupported();
}

bool HTCCDuskmodeSetting::_isSupported()
{
    return HTBlueLightReductionController::sharedInstance()->supportsBlueLightReduction();
}

// Other shortcut modules call this for their own glyphs, so the whole row changes size together.
// Where night colour is supported, "ControlCenterGlyphFlashlight" becomes
// "ControlCenterGlyphFlashlight_Small".
std::string HTCCDuskmodeSetting::shortcutGlyphName(const std::string& name)
{
    return isSupported(kHTCCButtonSectionShortcuts) ? name + "_Small" : name;
}

void HTCCDuskmodeSetting::activate()
{
    HTCCSettingModule::activate();
    // The client has to exist before _updateState runs, because a read without a client returns
    // without touching the state.
    blueLightReductionClient_ = std::make_shared<BQBlueLightClient>();
    _updateState();
    std::weak_ptr<HTCCDuskmodeSetting> weakSelf = std::static_pointer_cast<HTCCDuskmodeSetting>(shared_from_this());
    // The service reports on its own thread; the state changes on the main queue.
    blueLightReductionClient_->setStatusNotificationBlock([weakSelf](const BQBlueLightStatus& status) {
        // The status is captured by value because the reference is only good during the callback,
        // while this block runs later. The weak pointer is locked inside the block, so an object
        // destroyed in the meantime is skipped.
        FNQueue::main()->async([weakSelf, status] {
            if (auto self = weakSelf.lock())
                self->_applyStatus(status);
        });
    });
}

void HTCCDuskmodeSetting::deactivate()
{
    HTCCSettingModule::deactivate();
    if (blueLightReductionClient_)
        blueLightReductionClient_->setStatusNotificationBlock(nullptr);
    blueLightReductionClient_ = nullptr;
}

void HTCCDuskmodeSetting::_applyStatus(const BQBlueLightStatus& status)
{
    currentStatus_ = status;
    setEnabled(status.enabled);
    // Any disable flag at all makes the button inoperative, whatever the enabled state.
    setInoperative(status.disableFlags != 0);
}

void HTCCDuskmodeSetting::_updateState()
{
    // Capturing a bare this works because _getBlueLightStatus runs the block before it returns, or
    // not at all.
    _getBlueLightStatus([this](const BQBlueLightStatus& status) { _applyStatus(status); });
}

// With no client, or when the client gives no status, the block is not called and the caller's
// state stays as it was.
void HTCCDuskmodeSetting::_getBlueLightStatus(const std::function<void(const BQBlueLightStatus&)>& block) const
{
    if (!blueLightReductionClient_)
        return;
    if (const auto status = blueLightReductionClient_->getBlueLightStatus())
        block(*status);
}

void HTCCDuskmodeSetting::_setDuskmodeEnabled(bool enabled)
{
    if (blueLightReductionClient_)
        blueLightReductionClient_->setEnabledWithOption(enabled, 3);
    // Reading back makes the button show what the client now reports rather than what was asked
    // for.
    _updateState();
}

// The tap works from a fresh status, since the cached one may lag behind the client. Returns true
// even when an alert is still waiting for its answer, so true does not mean that the state has
// changed.
bool HTCCDuskmodeSetting::_toggleState()
{
    _getBlueLightStatus([this](const BQBlueLightStatus& status) { currentStatus_ = status; });
    std::weak_ptr<HTCCDuskmodeSetting> weakSelf = std::static_pointer_cast<HTCCDuskmodeSetting>(shared_from_this());
    auto enable = [weakSelf] {
        if (auto self = weakSelf.lock()) {
            // The flip happens when the block runs, which may be long after the tap. If the status
            // is off and the user accepts the alert, enabled goes from false to true here and true
            // is sent.
            self->currentStatus_.enabled = !self->currentStatus_.enabled;
            self->_setDuskmodeEnabled(self->currentStatus_.enabled);
        }
    };
    // Declining sends the current state unchanged, and the read-back then sets the button to match
    // the client.
    auto cancel = [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_setDuskmodeEnabled(self->currentStatus_.enabled);
    };
    // Only switching on can clash with a screen filter, so switching off goes ahead without a
    // question.
    if (currentStatus_.enabled || !_ACSScreenFilterApplied()) {
        enable();
    }
    else {
        screenFilterAlert_ = _alertControllerForDisablingAccessibilityScreenFilterCancelBlock(enable, cancel);
        screenFilterAlert_->presentAnimated(true);
    }
    return true;
}

std::shared_ptr<PWAlertController> HTCCDuskmodeSetting::_alertControllerForDisablingAccessibilityScreenFilterCancelBlock(
    std::function<void()> enableBlock, std::function<void()> cancelBlock) const
{
    auto alert = PWAlertController::alertControllerWithTitleMessagePreferredStyle(
        HTIconLocalizedShellString("CONTROL_CENTER_DUSKMODE_DISABLE_ACCESSIBILITY_SCREEN_FILTERS_TITLE"),
        HTIconLocalizedShellString("CONTROL_CENTER_DUSKMODE_DISABLE_ACCESSIBILITY_SCREEN_FILTERS_MESSAGE"),
        PWAlertController::kStyleAlert);
    alert->addAction({HTIconLocalizedShellString("CONTROL_CENTER_DUSKMODE_DISABLE_ACCESSIBILITY_SCREEN_FILTERS_ENABLE"),
                      PWAlertAction::Default, [enableBlock](const PWAlertAction&) {
                          // The filters go off before night colour comes on, so the two are not
                          // applied together.
                          _ACSDisableScreenFilters();
                          enableBlock();
                      }});
    alert->addAction({HTIconLocalizedShellString("CONTROL_CENTER_DUSKMODE_DISABLE_ACCESSIBILITY_SCREEN_FILTERS_CANCEL"),
                      PWAlertAction::Cancel, [cancelBlock](const PWAlertAction&) { cancelBlock(); }});
    return alert;
}

std::shared_ptr<HTControlCenterStatusUpdate> HTCCDuskmodeSetting::statusUpdate() const
{
    return _statusUpdateForBlueLightStatusForLocale(currentStatus_, *FNLocale::currentLocale());
}

// Mode 2 names a clock time, mode 1 names sunrise or sunset, and any other mode gives a plain on
// or off text. For a schedule from 22:00 to 07:00, the time shown is 07:00 while on and 22:00
// while off, as that is when the state next changes. The display name is filled in last.
std::shared_ptr<HTControlCenterStatusUpdate>
HTCCDuskmodeSetting::_statusUpdateForBlueLightStatusForLocale(const BQBlueLightStatus& status, const FNLocale& locale) const
{
    std::string format;
    if (status.mode == 2) {
        const BQScheduleTime& time = status.enabled ? status.schedule.toTime : status.schedule.fromTime;
        format = _statusUpdateFormatStringForBlueLightEnabledTransitionTimeForLocale(status.enabled, time, locale);
    } else if (status.mode == 1) {
        format = HTIconLocalizedShellString(status.enabled ? "CONTROL_CENTER_STATUS_DUSKMODE_ON_UNTIL_SUNRISE_FORMAT"
                                                           : "CONTROL_CENTER_STATUS_DUSKMODE_OFF_UNTIL_SUNSET_FORMAT");
    } else {
        format = HTIconLocalizedShellString(status.enabled ? "CONTROL_CENTER_STATUS_GENERIC_ON_FORMAT"
                                                           : "CONTROL_CENTER_STATUS_GENERIC_OFF_FORMAT");
    }
    return HTControlCenterStatusUpdate::statusUpdateWithStringReason(FNFormat(format, displayName()), "duskmode");
}

// The text is filled in two passes. This one inserts the time and puts "%@" back in place of the
// name, so the result is itself a format that needs one more argument. While on until hour 7, the
// key ends in ON_UNTIL_FORMAT_PLURAL.
std::string HTCCDuskmodeSetting::_statusUpdateFormatStringForBlueLightEnabledTransitionTimeForLocale(
    bool enabled, const BQScheduleTime& time, const FNLocale& locale)
{
    const std::string key = FNFormat("CONTROL_CENTER_STATUS_DUSKMODE_%@_UNTIL_FORMAT_%@", enabled ? "ON" : "OFF",
                                     _formatCardinalityForTransitionTimeForLocale(time, locale));
    // The name's placeholder stays for the caller.
    return FNFormat(HTIconLocalizedShellString(key), "%@", _timeStringForBlueLightTransitionTimeForLocale(time, locale));
}

// Some languages word "until one" differently from other hours, so the hour as displayed decides.
// Hour 13 reads as 1 on a 12-hour clock and is singular, but reads as 13 on a 24-hour clock and is
// plural. Hour 1 is singular on both, and minutes play no part.
std::string HTCCDuskmodeSetting::_formatCardinalityForTransitionTimeForLocale(const BQScheduleTime& time,
                                                                             const FNLocale& locale)
{
    if (time.hour == 13)
        return _uses24HourTimeForLocale(locale) ? "PLURAL" : "SINGULAR";
    return time.hour == 1 ? "SINGULAR" : "PLURAL";
}

bool HTCCDuskmodeSetting::_uses24HourTimeForLocale(const FNLocale& locale)
{
    const std::string format = _timeFormatterForLocale(locale)->dateFormat();
    if (format.empty())
        return true;
    // In date patterns H counts hours 0 to 23 and k counts 1 to 24, while 12-hour clocks use h or
    // K. The search is case-sensitive for that reason.
    return format.find('H') != std::string::npos || format.find('k') != std::string::npos;
}

std::shared_ptr<FNDateFormatter> HTCCDuskmodeSetting::_timeFormatterForLocale(const FNLocale& locale)
{
    auto formatter = std::make_shared<FNDateFormatter>();
    formatter->setDateStyle(FNDateFormatterStyle::None);
    formatter->setTimeStyle(FNDateFormatterStyle::Short);
    formatter->setLocale(FNLocale::localeWithLocaleIdentifier(locale.identifier()));
    // Must match the zone in which _timeStringForBlueLightTransitionTimeForLocale builds its date,
    // or the displayed hour would shift.
    formatter->setTimeZone(FNTimeZone::timeZoneWithName("GMT"));
    return formatter;
}

// For 07:30 the date is 7 * 3600 + 30 * 60 = 27000 seconds after the reference date, which the
// formatter shows as half past seven in the locale's style.
std::string HTCCDuskmodeSetting::_timeStringForBlueLightTransitionTimeForLocale(const BQScheduleTime& time,
                                                                               const FNLocale& locale)
{
    // The schedule's wall-clock time on the reference day in GMT, shown in GMT: the same whatever
    // the device's time zone.
    const FNDate date{time.hour * 3600.0 + time.minute * 60.0};
    return _timeFormatterForLocale(locale)->stringFromDate(date);
}
