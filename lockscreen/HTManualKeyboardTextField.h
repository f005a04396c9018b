#pragma once

#include "toolkit/PWTextField.h"

// A text field whose keyboard comes up and goes away at once, without its slide, while the user
// interface is locked (the lock screen shows no keyboard animation).
class HTManualKeyboardTextField : public PWTextField {
public:
    using PWTextField::PWTextField;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
};
