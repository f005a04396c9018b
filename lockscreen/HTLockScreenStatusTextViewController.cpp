#include "lockscreen/HTLockScreenStatusTextViewController.h"

#include "core/HTDefaults.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "toolkit/PWFont.h"
#include "toolkit/_PWLegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"

namespace {

std::string statusTextInternalString(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::string(), "Hearth-Internal");
}

} // namespace

HTLockScreenStatusTextViewController::HTLockScreenStatusTextViewController()
    : textLabel_(std::make_shared<_PWLegibilityLabel>(_PWLegibilitySettings::sharedInstanceForStyle(1), _PWLegibilityStrengthHigh,
                                                      _legalString(), PWFont::systemFontOfSize(10.5)))
{
    textLabel_->setAlpha(0.6);
}

std::string HTLockScreenStatusTextViewController::_legalString()
{
    return FNFormat("%@, %@ %@", statusTextInternalString("INTERNAL_INSTALL_LEGAL_DECLARATION"),
                    statusTextInternalString("INTERNAL_INSTALL_LEGAL_INSTRUCTIONS"),
                    statusTextInternalString("INTERNAL_INSTALL_LEGAL_CONTACT"));
}

void HTLockScreenStatusTextViewController::loadView()
{
    updateTextView();
    setView(textLabel_);
}

void HTLockScreenStatusTextViewController::didMoveToParentViewController(const std::shared_ptr<PWViewController>& parent)
{
    updateTextView();
    PWViewController::didMoveToParentViewController(parent);
}

void HTLockScreenStatusTextViewController::updateTextView()
{
    if (HTDefaults::localDefaults()->lockScreenDefaults()->showLegalText()) {
        textLabel_->setString(_legalString());
        textLabel_->sizeToFit();
        textLabel_->setHidden(false);
    } else {
        textLabel_->setString(std::nullopt);
        textLabel_->setHidden(true);
    }
}
