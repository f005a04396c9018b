#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWAlertView.h"

#include <memory>

// Ends the "DisplayAlert" performance test once its alert view is fully shown, and puts the view
// away with its first button.
class HTPPTAlertViewDelegate : public FNObject, public PWAlertViewDelegate {
public:
    void didPresentAlertView(const std::shared_ptr<PWAlertView>& alertView) override;
};
