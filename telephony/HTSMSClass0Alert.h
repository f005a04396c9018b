#pragma once

#include "telephony/HTUSSDAlert.h"
#include "telephony/HTSMSClass0AlertView.h"

#include <cstddef>
#include <memory>
#include <string>

class TOAlert;

inline constexpr const char* HTSMSClass0StringKey = "HTSMSClass0String";
// Set (non-zero) by the in-call service while a call's alert is up; class-0 texts wait for it.
inline constexpr const char* HTInCallAlertStateChangeNotification = "MYInCallAlertStateChangeNotification";
// The longest class-0 text and sender address kept, in bytes: both come from the network.
inline constexpr std::size_t HTSMSClass0MaximumStringLength = 4096;
inline constexpr std::size_t HTSMSClass0MaximumAddressLength = 64;

// A class-0 (flash) text message: the message-received tone and a full-screen alert with the text,
// over whatever shows. Texts that come while the in-call alert state is set wait until it clears,
// at most 300 s. It never takes a reply, so it never cancels a USSD session.
class HTSMSClass0Alert : public HTUSSDAlert, public HTSMSClass0AlertDisplayDelegate {
public:
    // The text as shown (the from-line first when the carrier asks for it).
    explicit HTSMSClass0Alert(const std::string& text);

    // From the deferred start-up items; only a device with a cellular radio listens.
    static void registerForAlerts();
    // A message as the network would deliver it; neither may be empty.
    static void alertWithStringAddress(const std::string& text, const std::string& address);
    static void playMessageReceived();
    // The tone playing or played last, and the messages still held back.
    static std::shared_ptr<TOAlert> currentTone();
    static std::size_t pendingPresentationCount();

    std::string text() const;

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void deactivate() override;
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const override { return true; }

    // HTSMSClass0AlertDisplayDelegate
    void smsClass0AlertDisplayDidTapLearnMoreButton(HTSMSClass0AlertView& view) override;

    static void _SMSClass0Handler(const std::string& name, const FNValue& info);
};
