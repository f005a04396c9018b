#include "workspace/HTWorkspaceEntity.h"

#include "core/Hearth.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWMutableSettings.h"
#include "foundation/FNAssert.h"
#include "layout/HTLayoutElement.h"
#include "stagehand/SHSDisplay.h"

namespace {

void setFlagInBag(std::shared_ptr<GWMutableSettings>& bag, GWSettingFlag flag, int key)
{
    if (!bag && flag == GWSettingFlagNotSet)
        return;
    if (!bag)
        bag = std::make_shared<GWMutableSettings>();
    bag->setFlagForSetting(flag, static_cast<GWSettingKey>(key));
}

// A null object on an entity without a bag changes nothing.
void setObjectInBag(std::shared_ptr<GWMutableSettings>& bag, const FNValue& object, int key)
{
    if (!bag && object.isNull())
        return;
    if (!bag)
        bag = std::make_shared<GWMutableSettings>();
    bag->setObjectForSetting(object, static_cast<GWSettingKey>(key));
}

FNValue objectInBag(const std::shared_ptr<GWMutableSettings>& bag, int key)
{
    return bag ? bag->objectForSetting(static_cast<GWSettingKey>(key)) : FNValue();
}

void applyToBag(std::shared_ptr<GWMutableSettings>& bag, const std::shared_ptr<GWSettings>& settings)
{
    if (!settings)
        return;
    if (!bag)
        bag = std::make_shared<GWMutableSettings>();
    bag->applySettings(settings.get());
}

} // namespace

HTWorkspaceEntity::HTWorkspaceEntity() = default;
HTWorkspaceEntity::~HTWorkspaceEntity() = default;

void HTWorkspaceEntity::setFlagForActivationSetting(GWSettingFlag flag, int key)
{
    setFlagInBag(activationSettings_, flag, key);
}

GWSettingFlag HTWorkspaceEntity::flagForActivationSetting(int key) const
{
    return activationSettings_ ? activationSettings_->flagForSetting(static_cast<GWSettingKey>(key))
                               : GWSettingFlagNotSet;
}

bool HTWorkspaceEntity::boolForActivationSetting(int key) const
{
    return GWSettingFlagIsYes(flagForActivationSetting(key));
}

void HTWorkspaceEntity::setObjectForActivationSetting(const FNValue& object, int key)
{
    setObjectInBag(activationSettings_, object, key);
}

FNValue HTWorkspaceEntity::objectForActivationSetting(int key) const
{
    return objectInBag(activationSettings_, key);
}

std::shared_ptr<GWSettings> HTWorkspaceEntity::activationSettings() const
{
    return activationSettings_;
}

void HTWorkspaceEntity::applyActivationSettings(const std::shared_ptr<GWSettings>& settings)
{
    applyToBag(activationSettings_, settings);
}

void HTWorkspaceEntity::clearActivationSettings()
{
    if (activationSettings_)
        activationSettings_->removeAllSettings();
}

void HTWorkspaceEntity::setFlagForDeactivationSetting(GWSettingFlag flag, int key)
{
    setFlagInBag(deactivationSettings_, flag, key);
}

GWSettingFlag HTWorkspaceEntity::flagForDeactivationSetting(int key) const
{
    return deactivationSettings_ ? deactivationSettings_->flagForSetting(static_cast<GWSettingKey>(key))
                                 : GWSettingFlagNotSet;
}

void HTWorkspaceEntity::setObjectForDeactivationSetting(const FNValue& object, int key)
{
    setObjectInBag(deactivationSettings_, object, key);
}

FNValue HTWorkspaceEntity::objectForDeactivationSetting(int key) const
{
    return objectInBag(deactivationSettings_, key);
}

std::shared_ptr<GWSettings> HTWorkspaceEntity::deactivationSettings() const
{
    return deactivationSettings_;
}

void HTWorkspaceEntity::applyDeactivationSettings(const std::shared_ptr<GWSettings>& settings)
{
    applyToBag(deactivationSettings_, settings);
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceEntity::copy() const
{
    auto copy = _newInstance();
    _copyInto(*copy);
    return copy;
}

void HTWorkspaceEntity::_copyInto(HTWorkspaceEntity& copy) const
{
    if (activationSettings_)
        copy.activationSettings_ = activationSettings_->mutableCopy();
    if (deactivationSettings_)
        copy.deactivationSettings_ = deactivationSettings_->mutableCopy();
    copy.identifier_ = identifier_;
    copy.layoutRole_ = layoutRole_;
}

bool HTWorkspaceEntity::isAnalagousToEntity(const std::shared_ptr<HTWorkspaceEntity>& other) const
{
    if (other.get() == this)
        return true;
    if (!other)
        return false;
    const HTWorkspaceEntity& entity = *other;
    return typeid(entity) == typeid(*this) && hasSameIdentityAsElement(other);
}

bool HTWorkspaceEntityIsAnalogous(const std::shared_ptr<HTWorkspaceEntity>& a,
                                  const std::shared_ptr<HTWorkspaceEntity>& b)
{
    if (a == b)
        return true;
    return a && a->isAnalagousToEntity(b);
}

HTLayoutRoleMask HTWorkspaceEntity::supportedLayoutRoles() const
{
    HTLayoutRoleMask mask = 0;
    for (HTLayoutRole role : kHTLayoutMainRoles)
        if (_supportsLayoutRole(role))
            mask |= HTLayoutRoleMaskForRole(role);
    return mask;
}

HTLayoutElementAttributes HTWorkspaceEntity::layoutAttributes() const
{
    return (_supportsPresentationAtAnySize() ? HTLayoutElementAttributeMosaicCapable : 0) |
           (_supportsDynamicResizing() ? HTLayoutElementAttributeDynamicResizing : 0);
}

std::shared_ptr<HTLayoutElement> HTWorkspaceEntity::layoutElementForRole(HTLayoutRole role) const
{
    if (!identifier_ || !_supportsLayoutRole(role))
        return nullptr;
    return HTLayoutElement::elementWithDescriptorRole(*this, role);
}

HTLayoutEntityGenerator HTWorkspaceEntity::_generator() const
{
    std::shared_ptr<const HTWorkspaceEntity> prototype = _newInstance();
    return [prototype](const std::string&) { return prototype->_newInstance(); };
}

std::string HTWorkspaceEntity::description() const
{
    return FNFormat("<%@: %p; ID = %@; layoutRole = %@>", className(), static_cast<const void*>(this),
                    identifier_.value_or("(null)"), HTLayoutRoleDescription(layoutRole_).value_or("(null)"));
}

int HTWorkspaceHomeScreenEntity::_mainDisplayPreferredInterfaceOrientation() const
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell ? shell->interfaceOrientationForCurrentDeviceOrientation() : 0;
}

int HTWorkspaceEntity::preferredInterfaceOrientationOnDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    return !display || display->isMainDisplay() ? _mainDisplayPreferredInterfaceOrientation() : 1;
}

void HTWorkspaceEntity::setPreferredInterfaceOrientationOnDisplay(int orientation, const std::shared_ptr<SHSDisplay>& display)
{
    if (!display || display->isMainDisplay()) {
        _setMainDisplayPreferredInterfaceOrientation(orientation);
        return;
    }
    FN_ASSERT(orientation <= 1, "Non-main displays are portrait-only : attempted to set to %d on display=%@", orientation,
              display);
}
