#pragma once

#include "foundation/FNObject.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTPasscodeEntryAlertView.h"

#include <memory>
#include <optional>
#include <string>

class FNTimer;
class HTSIMLockEntryAlert;
class HTUIPasscodeLockViewSIMLockKeypad;

// What the SIM lock manager and the entry alert ask of an entry view.
class HTSIMLockEntryViewInterface {
public:
    virtual ~HTSIMLockEntryViewInterface() = default;
    virtual std::string localizedStringWithKey(const std::string& key) const = 0;
    virtual std::string titleText() const = 0;
    virtual std::string label() const = 0;
    virtual void setupCurrentLockAttemptState() = 0;
    virtual void setupUnlockAttemptState() = 0;
    virtual void setupFailureState() = 0;
    virtual void setupSuccess() = 0;
};

// The PIN entry of a locked SIM: the SIM keypad in the lock screen's look, with the status title
// and the attempts left; an entered PIN goes to the SIM 0.3 s later, and the answer comes back
// through the SIM lock manager. The code is kept only until it is sent.
class HTSIMLockEntryAlertView : public HTPasscodeEntryAlertView,
                                public HTUIPasscodeLockViewDelegate,
                                public HTSIMLockEntryViewInterface {
public:
    HTSIMLockEntryAlertView(const FNRect& frame, std::optional<std::string> languageCode);
    ~HTSIMLockEntryAlertView() override;
    // Made and set up; View is this class or a subclass.
    template <typename View = HTSIMLockEntryAlertView>
    static std::shared_ptr<View> initWithFrameLanguageCode(const FNRect& frame, const std::optional<std::string>& languageCode)
    {
        auto view = withFrame<View>(frame, languageCode);
        view->_configurePasscodeView();
        return view;
    }

    std::shared_ptr<HTUIPasscodeLockViewSIMLockKeypad> _passcodeView() const;
    std::int32_t status() const;

    // HTSIMLockEntryViewInterface
    std::string localizedStringWithKey(const std::string& key) const override;
    std::string titleText() const override;
    std::string label() const override;
    void setupCurrentLockAttemptState() override;
    void setupUnlockAttemptState() override;
    void setupFailureState() override;
    void setupSuccess() override;

    // HTAlertView
    void alertDisplayWillBecomeVisible() override;

    // HTUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>& view) override;

protected:
    HTUIPasscodeViewWithLockScreenStyle::Generator _passcodeViewGenerator() const override;
    virtual void _unlock();
    std::string _pinAttemptsRemainingLabel() const;
    // "PIN_ATTEMPT_REMAINING" for one, the plural format for more, nothing for none.
    std::string _attemptsLabel(int remaining) const;
    // The status title and subtitle shown, with input on or off.
    void _showStatus(const std::string& title, const std::string& subtitle, bool inputEnabled);
    // A one-shot main-run-loop timer for the step, guarded by a weak reference.
    std::shared_ptr<FNTimer> _after(double seconds, void (HTSIMLockEntryAlertView::*step)());
    // Overwrites and empties a code.
    static void _forget(std::string& code);

private:
    void _configurePasscodeView();
    void _doUnlock();

    const std::optional<std::string> languageCode_;
    std::string code_;
    std::shared_ptr<FNTimer> unlockTimer_;
};
