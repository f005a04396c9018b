#pragma once

#include "alerts/HTAlert.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class FNTimer;

// Keys of what a USSD alert keeps in its key-value store.
inline constexpr const char* HTUSSDStringKey = "HTUSSDString";
inline constexpr const char* HTUSSDAllowsResponseKey = "HTUSSDAllowsResponse";
inline constexpr const char* HTUSSDAlertSentResponseKey = "HTUSSDAlertSentResponse";
inline constexpr const char* HTUSSDPrefNotificationsKey = "PrefNotifications";

// The longest reply the network takes, and the longest network text the shell keeps (in bytes,
// cut at a character): the network is outside input.
inline constexpr std::size_t HTUSSDMaximumResponseLength = 182;
inline constexpr std::size_t HTUSSDMaximumStringLength = 1024;

// The full-screen alert of one USSD session or one message the network sends by itself: a waiting
// page, then the text with its buttons and, when the network asks for an answer, a reply page.
// Settings answers that come during a session are shown with its end. Leaving an alert whose
// session waits for an answer the user did not give cancels the session. Main thread only.
class HTUSSDAlert : public HTAlert {
public:
    HTUSSDAlert();
    ~HTUSSDAlert() override;

    // From the deferred start-up items; only a device with cellular telephony listens.
    static void registerForAlerts();
    static void registerForSettingsAlerts();
    // The error code's text in the "USSD" table, else the code itself.
    static std::string errorStringForCode(const std::string& code);
    // A stand-alone test message, as the network would send one.
    static void test();

    // The alerts of open sessions, oldest first, and the alert of the last throttled message.
    static std::vector<std::shared_ptr<HTUSSDAlert>> sessionAlerts();
    static std::shared_ptr<HTUSSDAlert> throttledAlert();

    void USSDStringAvailableAllowsResponse(const std::string& text, bool allowsResponse);
    bool allowsResponse() const;
    bool sentResponse() const;
    bool receivedString() const { return receivedString_; }
    void setDismissOnActivate(bool dismiss) { dismissOnActivate_ = dismiss; }
    bool dismissOnActivate() const { return dismissOnActivate_; }

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void activate() override;
    void deactivate() override;
    std::int64_t statusBarStyle() const override { return 1; }
    // Home leaves the alert (and so ends a session that waits for an answer).
    bool handleMenuButtonTap() override;

    // What the telephony centre delivers (the string is in the information's session string).
    static void _USSDHandler(const std::string& name, const FNValue& info);
    static void _PrefNotificationHandler(const std::string& name, const FNValue& info);

protected:
    void setReceivedString(bool received) { receivedString_ = received; }

private:
    static void _daemonRestart();
    static void _newSIM();
    void _delayedDismiss();

    bool receivedString_ = false;
    bool dismissOnActivate_ = false;
    std::shared_ptr<FNTimer> delayedDismissTimer_;
};

// The carrier's filter of messages the network sends outside a session: yes drops the text. The
// flag says whether a throttled pattern let it through.
bool HTUSSDShouldFilterString(const std::string& text, bool* throttledMatch);
// Whether the pattern's first match in the text covers all of it; its groups when it does.
bool HTUSSDStringMatchesFilterPattern(const std::string& text, const std::string& pattern,
                                      std::vector<std::string>* captures);
// The text cut to the longest network text kept, at a character boundary.
std::string HTUSSDBoundedNetworkText(const std::string& text, std::size_t limit = HTUSSDMaximumStringLength);
