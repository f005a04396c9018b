#pragma once

#include "notificationui/NZInteractiveNotificationHostViewController.h"

#include <memory>
#include <optional>
#include <string>

class NZNotificationActionTextInputViewController;
class PWButton;
class PWTextField;

// Told when the person sends what they typed.
class NZNotificationActionTextInputDelegate {
public:
    virtual ~NZNotificationActionTextInputDelegate() = default;
    virtual void textInputViewControllerDidSendTypedText(NZNotificationActionTextInputViewController&, const std::string&) = 0;
};

// The quick reply: a line to type in and a send button titled for the action. Sending what was
// typed tells the text-input delegate with the text; an empty line sends nothing.
class NZNotificationActionTextInputViewController : public NZInteractiveNotificationHostViewController {
public:
    static constexpr double kHeight = 52;

    NZNotificationActionTextInputViewController() { setPreferredContentSize({0, kHeight}); }

    void setTextInputDelegate(const std::shared_ptr<NZNotificationActionTextInputDelegate>& delegate)
    {
        textInputDelegate_ = delegate;
    }
    const std::string& actionIdentifier() const { return actionIdentifier_; }
    void setActionIdentifier(std::string identifier) { actionIdentifier_ = std::move(identifier); }
    const std::optional<std::string>& buttonTitle() const { return buttonTitle_; }
    void setButtonTitle(std::optional<std::string> title);
    const std::shared_ptr<PWTextField>& textField();
    const std::shared_ptr<PWButton>& sendButton();

    // PWViewController
    void loadView() override;

    // NZInteractiveNotificationHostViewController
    bool showsKeyboard() const override { return true; }

private:
    void _send();

    std::string actionIdentifier_;
    std::optional<std::string> buttonTitle_;
    std::shared_ptr<PWTextField> textField_;
    std::shared_ptr<PWButton> sendButton_;
    std::weak_ptr<NZNotificationActionTextInputDelegate> textInputDelegate_;
};
