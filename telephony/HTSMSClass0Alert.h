#pragma once

#include "alerts/HTAlert.h"

#include <memory>
#include <string>

// A class-0 text message, shown at once over everything as a full-screen alert with its text and
// sender's address.
class HTSMSClass0Alert : public HTAlert {
public:
    HTSMSClass0Alert(std::string text, std::string address) : text_(std::move(text)), address_(std::move(address)) {}

    // Makes the alert for the message and activates it.
    static std::shared_ptr<HTSMSClass0Alert> alertWithStringAddress(const std::string& text, const std::string& address);

    const std::string& text() const { return text_; }
    const std::string& address() const { return address_; }

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;

private:
    const std::string text_;
    const std::string address_;
};
