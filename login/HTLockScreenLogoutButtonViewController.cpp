/*
 * Builds the log-out button as the controller's whole view and passes its presses on. A touch
 * released inside the button reaches buttonPressed, which hands the press to the delegate and does
 * no logging out itself.
 */
#include "login/HTLockScreenLogoutButtonViewController.h"

#include "foundation/FNBundle.h"
#include "hearthuiservices/HTUIVibrantButton.h"
#include "toolkit/PWImage.h"

std::shared_ptr<HTUIVibrantButton> HTLockScreenLogoutButtonViewController::button()
{
    // The cast is unchecked and holds because loadView sets an HTUIVibrantButton as the view.
    return std::static_pointer_cast<HTUIVibrantButton>(view());
}

void HTLockScreenLogoutButtonViewController::loadView()
{
    auto button = HTUIVibrantButton::withFrame(FNRect::make(0, 0, 0, 0));
    auto bundle = FNBundle::mainBundle();
    button->setTitle(bundle ? bundle->localizedStringForKeyValueTable("LOGOUT_BUTTON_TITLE", std::nullopt, "Hearth") : "LOGOUT_BUTTON_TITLE");
    if (bundle)
        button->setGlyph(PWImage::imageNamedInBundle("GroupAvatar", bundle));
    // Weak, because the controller owns the button through its view and a strong capture would
    // close a cycle.
    std::weak_ptr<HTLockScreenLogoutButtonViewController> weakSelf =
        std::static_pointer_cast<HTLockScreenLogoutButtonViewController>(shared_from_this());
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto self = weakSelf.lock())
                self->buttonPressed();
        },
        PWControlEventTouchUpInside);
    setView(button);
}

void HTLockScreenLogoutButtonViewController::buttonPressed()
{
    if (auto delegate = delegate_.lock())
        delegate->logoutButtonViewControllerButtonPressed(*this);
}
