#include "telephony/HTUSSDAlert.h"

#include "applications/HTDeactivationSettings.h"
#include "audio/SoundServices.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNString.h"
#include "foundation/FNTimer.h"
#include "telephony/FNDictionary+TYHelpers.h"
#include "telephony/FNMutableArray+PrefsNotifications.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/HTUSSDAlertDisplay.h"
#include "telephony/TYTelephonyCenter.h"
#include "telephony/TYUSSD.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

namespace {

constexpr SystemSoundID kUSSDIncomingSound = 1050;
constexpr double kUSSDDismissOnActivateDelay = 1.5;
constexpr double kUSSDThrottleLongWindow = 300;
constexpr double kUSSDThrottleShortWindow = 180;

// What the USSD alerts share for the life of the process.
struct HTUSSDProcessState : FNObject {
    std::vector<std::shared_ptr<HTUSSDAlert>> sessionStack;
    std::shared_ptr<HTUSSDAlert> throttledAlert;
    // So the first throttled comparison exceeds every window.
    double lastLetThrough = DBL_MIN;
    std::map<std::string, std::shared_ptr<std::regex>> patternCache;
    bool registered = false;
    bool settingsRegistered = false;
    std::shared_ptr<FNNotificationObservation> restartObservation;
    std::shared_ptr<FNNotificationObservation> newSIMObservation;
};

FNProcessWide<HTUSSDProcessState> htUSSDSharedState;

HTUSSDProcessState& htUSSDState() { return *htUSSDSharedState.get(); }

std::string htUSSDTableString(const std::string& key)
{
    return TYHelpers::USSDString(key);
}

bool htUSSDBoolFor(const HTAlert& alert, const char* key)
{
    const FNValue value = alert.objectForKey(key);
    return value.isNumber() && value.boolValue();
}

} // namespace

std::string HTUSSDBoundedNetworkText(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    const std::string_view kept = FNStringPrefixOnCharacterBoundary(text, limit);
    FNLog("A network text of %lu bytes is cut to %lu", static_cast<unsigned long>(text.size()),
          static_cast<unsigned long>(kept.size()));
    return std::string(kept);
}

HTUSSDAlert::HTUSSDAlert() = default;

HTUSSDAlert::~HTUSSDAlert()
{
    if (delayedDismissTimer_)
        delayedDismissTimer_->invalidate();
    if (auto state = htUSSDSharedState.getIfMade(); state && state->throttledAlert.get() == this)
        state->throttledAlert.reset();
}

void HTUSSDAlert::registerForAlerts()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    if (!telephony || !telephony->hasCellularTelephony())
        return;
    auto& state = htUSSDState();
    if (state.registered)
        return;
    state.registered = true;
    auto owner = htUSSDSharedState.get();
    for (const char* name : {kTYUSSDSessionBeginNotification, kTYUSSDSessionStringNotification, kTYUSSDSessionEndNotification,
                             kTYUSSDSessionErrorNotification, kTYUSSDSessionTerminatedNotification})
        TYTelephonyCenterAddObserver(
            HTTelephonyManager::defaultTelephonyCenter(), owner,
            [](TYTelephonyCenter&, const std::shared_ptr<FNObject>&, const std::string& note, const FNValue& info) {
                _USSDHandler(note, info);
            },
            name, TYSuspensionBehavior::deliverImmediately);
    auto center = FNNotificationCenter::defaultCenter();
    state.restartObservation =
        center->addObserverForName(HTTelephonyDaemonRestartNotification, nullptr, nullptr, [](const auto&) { _daemonRestart(); });
    state.newSIMObservation = center->addObserverForName(HTNewSIMNotification, nullptr, nullptr, [](const auto&) { _newSIM(); });
    registerForSettingsAlerts();
}

void HTUSSDAlert::registerForSettingsAlerts()
{
    auto& state = htUSSDState();
    if (state.settingsRegistered)
        return;
    state.settingsRegistered = true;
    for (const char* name : {kTYSettingRequestSuccessNotification, kTYSettingRequestErrorNotification,
                             kTYSettingSaveSuccessNotification, kTYSettingSaveErrorNotification})
        TYTelephonyCenterAddObserver(
            HTTelephonyManager::defaultTelephonyCenter(), htUSSDSharedState.get(),
            [](TYTelephonyCenter&, const std::shared_ptr<FNObject>&, const std::string& note, const FNValue& info) {
                _PrefNotificationHandler(note, info);
            },
            name, TYSuspensionBehavior::deliverImmediately);
}

std::string HTUSSDAlert::errorStringForCode(const std::string& code)
{
    const std::string text = htUSSDTableString(code);
    return text.empty() ? code : text;
}

void HTUSSDAlert::test()
{
    _USSDHandler(kTYUSSDSessionStringNotification,
                 FNValue::dictionary({{kTYUSSDSessionString, std::string("Test USSD Alert")}, {kTYUSSDSessionStringIsOutgoing, false}}));
}

std::vector<std::shared_ptr<HTUSSDAlert>> HTUSSDAlert::sessionAlerts()
{
    auto state = htUSSDSharedState.getIfMade();
    return state ? state->sessionStack : std::vector<std::shared_ptr<HTUSSDAlert>>{};
}

std::shared_ptr<HTUSSDAlert> HTUSSDAlert::throttledAlert()
{
    auto state = htUSSDSharedState.getIfMade();
    return state ? state->throttledAlert : nullptr;
}

void HTUSSDAlert::_daemonRestart()
{
    auto& state = htUSSDState();
    const auto alerts = state.sessionStack;
    for (const auto& alert : alerts) {
        if (const auto& display = alert->display())
            display->dismiss();
        std::erase(state.sessionStack, alert);
    }
}

void HTUSSDAlert::_newSIM()
{
    auto& state = htUSSDState();
    state.lastLetThrough = DBL_MIN;
    state.patternCache.clear();
}

void HTUSSDAlert::USSDStringAvailableAllowsResponse(const std::string& text, bool allowsResponse)
{
    setObjectForKey(text, HTUSSDStringKey);
    setObjectForKey(allowsResponse, HTUSSDAllowsResponseKey);
    setObjectForKey(false, HTUSSDAlertSentResponseKey);
    if (auto view = std::dynamic_pointer_cast<HTUSSDAlertDisplay>(display())) {
        view->alertStringAvailable(text);
        view->setAllowsResponse(allowsResponse);
    }
    receivedString_ = true;
}

bool HTUSSDAlert::allowsResponse() const { return htUSSDBoolFor(*this, HTUSSDAllowsResponseKey); }

bool HTUSSDAlert::sentResponse() const { return htUSSDBoolFor(*this, HTUSSDAlertSentResponseKey); }

std::shared_ptr<HTAlertView> HTUSSDAlert::alertDisplayViewWithSize(FNSize size)
{
    return HTUSSDAlertDisplay::make(FNRect{{0, 0}, size});
}

void HTUSSDAlert::activate()
{
    HTAlert::activate();
    if (!dismissOnActivate_)
        return;
    if (delayedDismissTimer_)
        delayedDismissTimer_->invalidate();
    std::weak_ptr<HTUSSDAlert> weak = std::static_pointer_cast<HTUSSDAlert>(shared_from_this());
    delayedDismissTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kUSSDDismissOnActivateDelay, false, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->_delayedDismiss();
    });
}

void HTUSSDAlert::_delayedDismiss()
{
    if (delayedDismissTimer_)
        delayedDismissTimer_->invalidate();
    delayedDismissTimer_ = nullptr;
    if (const auto& view = display())
        view->dismiss();
    else
        dismissAlert();
}

bool HTUSSDAlert::handleMenuButtonTap()
{
    if (const auto& view = display())
        view->dismiss();
    else
        dismissAlert();
    return true;
}

void HTUSSDAlert::deactivate()
{
    const bool eventOnly = boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly);
    auto self = shared_from_this();
    // Whatever takes the page away (an application coming, the lock screen or another alert over
    // it) takes its keyboard too; the page edits again once it is back.
    if (auto page = std::dynamic_pointer_cast<HTUSSDAlertDisplay>(display()))
        page->_endReplyEditing();
    HTAlert::deactivate();
    if (eventOnly)
        return;
    if (auto state = htUSSDSharedState.getIfMade(); state && state->throttledAlert.get() == this)
        state->throttledAlert.reset();
    if (allowsResponse() && !sentResponse()) {
        // Whatever took the alert away ends the session the network still waits on.
        setObjectForKey(true, HTUSSDAlertSentResponseKey);
        TYUSSDSessionCancel();
    }
}

void HTUSSDAlert::_USSDHandler(const std::string& name, const FNValue& info)
{
    HTAssertTelephonyMainThread();
    auto& state = htUSSDState();
    if (name == kTYUSSDSessionBeginNotification) {
        auto alert = std::make_shared<HTUSSDAlert>();
        HTWorkspaceActivateAlert(alert);
        state.sessionStack.push_back(alert);
        return;
    }
    if (name == kTYUSSDSessionStringNotification) {
        const FNValue& textValue = info[kTYUSSDSessionString];
        const std::string text = HTUSSDBoundedNetworkText(textValue.isString() ? textValue.stringValue() : std::string());
        const FNValue& requested = info[kTYUSSDSessionResponseRequested];
        const bool responseRequested = requested.isNumber() && requested.boolValue();
        std::shared_ptr<HTUSSDAlert> alert = state.sessionStack.empty() ? nullptr : state.sessionStack.back();
        if (!alert) {
            bool throttled = false;
            if (responseRequested || !HTUSSDShouldFilterString(text, &throttled)) {
                alert = std::make_shared<HTUSSDAlert>();
                if (throttled) {
                    if (auto previous = std::exchange(state.throttledAlert, alert)) {
                        previous->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertEventOnly);
                        HTWorkspaceDeactivateAlert(previous);
                    }
                }
                HTWorkspaceActivateAlert(alert);
            }
        }
        if (!alert)
            return;
        alert->USSDStringAvailableAllowsResponse(text, responseRequested);
        const FNValue& outgoing = info[kTYUSSDSessionStringIsOutgoing];
        if (outgoing.isNumber() && !outgoing.boolValue())
            SoundServicesPlaySystemSound(kUSSDIncomingSound);
        return;
    }
    if (state.sessionStack.empty())
        return;
    auto alert = state.sessionStack.back();
    state.sessionStack.pop_back();
    const FNValue prefs = alert->objectForKey(HTUSSDPrefNotificationsKey);
    const bool hasPrefs = prefs.isArray() && prefs.count() > 0;
    if (name == kTYUSSDSessionErrorNotification) {
        std::string text = htUSSDTableString("USSD_ERROR");
        const FNValue& code = info[kTYUSSDSessionErrorString];
        if (code.isString())
            text += FNFormat("\n%@", errorStringForCode(HTUSSDBoundedNetworkText(code.stringValue(), 64)));
        if (hasPrefs)
            text += FNFormat("\n\n%@", PrefsNotifications::prefsNotificationsAlertString(prefs));
        alert->USSDStringAvailableAllowsResponse(text, false);
        return;
    }
    if (name == kTYUSSDSessionTerminatedNotification) {
        alert->USSDStringAvailableAllowsResponse(htUSSDTableString("USSD_TERMINATED"), false);
        return;
    }
    if (alert->receivedString() && !alert->allowsResponse())
        return;
    if (hasPrefs) {
        alert->USSDStringAvailableAllowsResponse(PrefsNotifications::prefsNotificationsAlertString(prefs), false);
    } else if (!alert->receivedString()) {
        if (const auto& view = alert->display())
            view->dismiss();
        else
            alert->setDismissOnActivate(true);
    }
}

void HTUSSDAlert::_PrefNotificationHandler(const std::string& name, const FNValue& info)
{
    HTAssertTelephonyMainThread();
    auto state = htUSSDSharedState.getIfMade();
    if (!state || state->sessionStack.empty())
        return;
    const auto& alert = state->sessionStack.back();
    FNValue prefs = alert->objectForKey(HTUSSDPrefNotificationsKey);
    if (!prefs.isArray())
        prefs = FNValue::array({});
    PrefsNotifications::addPrefNotificationWithUserInfo(prefs, name, info);
    alert->setObjectForKey(prefs, HTUSSDPrefNotificationsKey);
}

bool HTUSSDStringMatchesFilterPattern(const std::string& text, const std::string& pattern, std::vector<std::string>* captures)
{
    auto& cache = htUSSDState().patternCache;
    auto found = cache.find(pattern);
    if (found == cache.end()) {
        std::shared_ptr<std::regex> compiled;
        try {
            compiled = std::make_shared<std::regex>(pattern, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            FNLog("The carrier's USSD filter pattern does not compile; it matches nothing");
            return false;
        }
        found = cache.emplace(pattern, compiled).first;
    }
    std::smatch match;
    try {
        if (!std::regex_search(text, match, *found->second) || match.position(0) != 0 ||
            static_cast<std::size_t>(match.length(0)) != text.size())
            return false;
    } catch (const std::regex_error&) {
        // Too complex for the text: no match.
        return false;
    }
    if (captures) {
        captures->clear();
        for (std::size_t group = 1; group < match.size(); ++group)
            captures->push_back(match[group].str());
    }
    return true;
}

bool HTUSSDShouldFilterString(const std::string& text, bool* throttledMatch)
{
    if (throttledMatch)
        *throttledMatch = false;
    if (text.empty())
        return true;
    auto carrier = HTDefaults::externalDefaults()->carrierDefaults();
    const FNValue always = carrier->ussdFilterStrings();
    for (std::size_t i = 0; always.isArray() && i < always.count(); ++i)
        if (always[i].isString() && HTUSSDStringMatchesFilterPattern(text, always[i].stringValue(), nullptr))
            return true;
    const FNValue sometimes = carrier->ussdFilterSometimesStrings();
    for (std::size_t i = 0; sometimes.isArray() && i < sometimes.count(); ++i) {
        std::vector<std::string> captures;
        if (!sometimes[i].isString() || !HTUSSDStringMatchesFilterPattern(text, sometimes[i].stringValue(), &captures))
            continue;
        auto& state = htUSSDState();
        const double now = FNDate::now().timeIntervalSinceReferenceDate;
        const double since = std::fabs(now - state.lastLetThrough);
        bool letThrough = false;
        if (since > kUSSDThrottleLongWindow) {
            letThrough = true;
        } else if (captures.size() == 2) {
            const double first = std::strtod(captures[0].c_str(), nullptr);
            const double second = std::strtod(captures[1].c_str(), nullptr);
            if (first > 4.99 || second < 2)
                letThrough = true;
            else if (second < 5.01)
                letThrough = since > kUSSDThrottleShortWindow;
        }
        if (letThrough) {
            state.lastLetThrough = now;
            if (throttledMatch)
                *throttledMatch = true;
        }
        return !letThrough;
    }
    return false;
}
