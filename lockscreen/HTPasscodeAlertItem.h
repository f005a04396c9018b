#pragma once

#include "hearthui/HTAlertItem.h"
#include "toolkit/PWTextField.h"

#include <memory>
#include <optional>
#include <string>

// One step of a passcode change the device-management policy asks for: the current passcode, a new
// one, or its confirmation, typed into a secure field of the sheet. The text goes to the passcode
// controller once per item and is not kept here.
class HTPasscodeAlertItem : public HTAlertItem, public PWTextFieldDelegate {
public:
    // Entry styles: 0 a fixed number of digits, 1 digits of any length, 2 the full keyboard; a
    // simple passcode type of 0 is four digits, 1 six, -1 none.
    HTPasscodeAlertItem(int mode, int unlockScreenType, int simplePasscodeType);
    ~HTPasscodeAlertItem() override;

    int mode() const { return mode_; }
    const std::optional<std::string>& errorString() const { return errorString_; }
    void _setErrorString(std::optional<std::string> errorString) { errorString_ = std::move(errorString); }
    // A call ended: the first button offers the emergency call again.
    void didEndCall();
    void returnKeyPressed(const std::shared_ptr<PWControl>& sender);

    // HTAlertItem
    bool shouldShowInLockScreen() const override { return false; }
    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;
    // PWTextFieldDelegate
    bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>& field,
                                                                 std::size_t location, std::size_t length,
                                                                 const std::string& replacement) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
    void cleanPreviousConfiguration() override;

private:
    std::shared_ptr<PWTextField> textField() const;
    void detachTextField();
    void submitText();

    int mode_;
    int unlockScreenType_;
    int simplePasscodeType_;
    std::optional<std::string> errorString_;
    const bool hasEmergencyCall_;
    bool alreadySubmittedPassword_ = false;
};
