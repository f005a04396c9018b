/*
 * Keeps a module's on and unavailable flags, tells the delegate when they change, and turns a tap
 * into a toggle and a usage event. Subclasses supply _toggleState and _updateState; notifications
 * they subscribe to lead back to _updateState.
 */
#include "controlcenter/HTCCButtonModule.h"

#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "toolkit/PWImage.h"

std::string HTCCButtonModule::description() const
{
    return FNFormat("<%@: %p; id = %@; name = %@>", FNClassNameOfType(typeid(*this)), static_cast<const void*>(this),
                    identifier() ? *identifier() : std::string("(null)"), displayName());
}

std::string HTCCButtonModule::displayName() const
{
    return FNClassNameOfType(typeid(*this));
}

void HTCCButtonModule::setEnabled(bool enabled)
{
    // The delegate hears only of real changes, so _updateState may set the same value repeatedly
    // at no cost.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    _noteButtonStateDidChange();
}

void HTCCButtonModule::setInoperative(bool inoperative)
{
    if (inoperative_ == inoperative)
        return;
    inoperative_ = inoperative;
    _noteButtonStateDidChange();
}

void HTCCButtonModule::toggleState()
{
    if (isInoperative()) {
        _updateState();
        return;
    }
    const bool before = isEnabled();
    const bool handled = _toggleState();
    const bool after = isEnabled();
    // A use counts when the module says it handled the tap or its on flag changed. Going from on
    // to off reports false; going from off to on, or a handled tap that left the flag alone,
    // reports true.
    if (handled || before != after)
        HTControlCenterController::notifyControlCenterControlDidActivate(tallyKey(), before != after ? after : true);
}

void HTCCButtonModule::_noteButtonStateDidChange()
{
    if (auto delegate = delegate_.lock())
        delegate->buttonModuleStateDidChange(*this);
}

void HTCCButtonModule::_noteDisplayPropertiesDidChange()
{
    if (auto delegate = delegate_.lock())
        delegate->buttonModulePropertiesDidChange(*this);
}

// Not for use in a constructor: weak_from_this is empty until a shared_ptr owns the module.
void HTCCButtonModule::_updateStateOnNotifications(const std::vector<std::string>& names,
                                                   const std::shared_ptr<FNObject>& object)
{
    auto center = FNNotificationCenter::defaultCenter();
    for (const auto& name : names)
        // The observation ends with the module, which is kept while the block runs.
        center->addObserverForName(weak_from_this(), name, object, nullptr, [this](const auto&) { _updateState(); });
}

void HTCCButtonModule::_stopObserving()
{
    // Ends all of the module's observations at once, whatever their names.
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<PWImage> HTCCButtonModule::glyphImageForState(unsigned state) const
{
    const auto name = glyphNameForState(state);
    return name ? PWImage::imageNamedInBundle(*name, FNBundle::mainBundle()) : nullptr;
}
