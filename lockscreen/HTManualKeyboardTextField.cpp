/*
 * Switches automatic keyboard appearance off around the base class's responder change, then orders
 * the keyboard in or out itself without animation.
 */
#include "lockscreen/HTManualKeyboardTextField.h"

#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWKeyboard.h"

namespace {

// Automatic appearance must be on already, so switching it back on afterwards restores what was
// there. If it was off, the base class runs alone and the setting stays off.
bool ordersKeyboardItself()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked() && PWKeyboardIsAutomaticAppearanceEnabled();
}

} // namespace

bool HTManualKeyboardTextField::becomeFirstResponder()
{
    if (!ordersKeyboardItself())
        return PWTextField::becomeFirstResponder();
    PWKeyboardDisableAutomaticAppearance();
    const bool answer = PWTextField::becomeFirstResponder();
    PWKeyboardEnableAutomaticAppearance();
    PWKeyboardOrderInAutomaticSkippingAnimation();
    return answer;
}

bool HTManualKeyboardTextField::resignFirstResponder()
{
    if (!ordersKeyboardItself())
        return PWTextField::resignFirstResponder();
    PWKeyboardDisableAutomaticAppearance();
    const bool answer = PWTextField::resignFirstResponder();
    PWKeyboardEnableAutomaticAppearance();
    PWKeyboardOrderOutAutomaticSkippingAnimation();
    return answer;
}
