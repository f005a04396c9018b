#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "groundwork/GWSettingFlag.h"
#include "layout/HTLayoutElementDescriptor.h"

#include <memory>
#include <optional>
#include <string>

class GWMutableSettings;
class SHSDisplay;
class GWSettings;

// What occupies, or is to occupy, a layout role of a display during a transition, with the
// activation and deactivation settings of this one transition. A small value that callers copy.
class HTWorkspaceEntity : public FNObject, public HTLayoutElementProviding {
public:
    HTWorkspaceEntity();
    ~HTWorkspaceEntity() override;
    static std::shared_ptr<HTWorkspaceEntity> entity() { return std::make_shared<HTWorkspaceEntity>(); }

    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    void setLayoutRole(HTLayoutRole role) { layoutRole_ = role; }

    // Activation settings: a not-set flag on an entity without a bag changes nothing.
    void setFlagForActivationSetting(GWSettingFlag flag, int key);
    GWSettingFlag flagForActivationSetting(int key) const;
    bool boolForActivationSetting(int key) const;
    void setObjectForActivationSetting(const FNValue& object, int key);
    FNValue objectForActivationSetting(int key) const;
    std::shared_ptr<GWSettings> activationSettings() const;
    void applyActivationSettings(const std::shared_ptr<GWSettings>& settings);
    void clearActivationSettings();
    void setFlagForDeactivationSetting(GWSettingFlag flag, int key);
    GWSettingFlag flagForDeactivationSetting(int key) const;
    bool boolForDeactivationSetting(int key) const { return GWSettingFlagIsYes(flagForDeactivationSetting(key)); }
    void setObjectForDeactivationSetting(const FNValue& object, int key);
    FNValue objectForDeactivationSetting(int key) const;
    std::shared_ptr<GWSettings> deactivationSettings() const;
    void applyDeactivationSettings(const std::shared_ptr<GWSettings>& settings);

    // The orientation the entity wants on the main display; 0 for none.
    virtual int _mainDisplayPreferredInterfaceOrientation() const { return mainDisplayPreferredInterfaceOrientation_; }
    virtual void _setMainDisplayPreferredInterfaceOrientation(int orientation)
    {
        mainDisplayPreferredInterfaceOrientation_ = orientation;
    }

    // The orientation wanted on the display: the main display's wish there, portrait elsewhere.
    virtual int preferredInterfaceOrientationOnDisplay(const std::shared_ptr<SHSDisplay>& display) const;
    // Other displays are portrait only: anything above portrait there is a programming error.
    void setPreferredInterfaceOrientationOnDisplay(int orientation, const std::shared_ptr<SHSDisplay>& display);
    virtual bool isApplicationEntity() const { return false; }
    virtual bool isAlertEntity() const { return false; }
    virtual bool isHomeScreenEntity() const { return false; }
    virtual bool isDeactivatingEntity() const { return false; }
    virtual bool isPlaceholderEntity() const { return false; }
    virtual bool isPrimarySwitcherEntity() const { return false; }
    virtual bool isSideSwitcherEntity() const { return false; }

    // A new entity of the receiver's class with its identifier, role and (copied) settings bags;
    // the preferred orientation is not carried.
    virtual std::shared_ptr<HTWorkspaceEntity> copy() const;
    // Same object, or the same class and the same identity.
    bool isAnalagousToEntity(const std::shared_ptr<HTWorkspaceEntity>& other) const;

    // HTLayoutElementProviding
    std::optional<std::string> layoutIdentifier() const override { return identifier_; }
    HTLayoutRole layoutRole() const override { return layoutRole_; }
    // The main roles the entity supports; the externally managed ones never appear.
    HTLayoutRoleMask supportedLayoutRoles() const override;
    HTLayoutElementAttributes layoutAttributes() const override;
    std::string viewControllerClass() const override { return {}; }
    HTLayoutEntityGenerator entityGenerator() const override { return _generator(); }
    // A new element in the role, when the entity has an identifier and can stand there.
    std::shared_ptr<HTLayoutElement> layoutElementForRole(HTLayoutRole role) const override;

    std::string description() const override;

protected:
    virtual bool _supportsLayoutRole(HTLayoutRole) const { return false; }
    virtual bool _supportsPresentationAtAnySize() const { return false; }
    virtual bool _supportsDynamicResizing() const { return false; }
    // Makes new entities of the receiver's class, whatever identifier it is given.
    virtual HTLayoutEntityGenerator _generator() const;
    // A fresh instance of the receiver's class, as its plain constructor makes it.
    virtual std::shared_ptr<HTWorkspaceEntity> _newInstance() const { return entity(); }
    // Carries the base fields into a fresh copy.
    void _copyInto(HTWorkspaceEntity& copy) const;

private:
    std::optional<std::string> identifier_;
    HTLayoutRole layoutRole_ = HTLayoutRoleUndefined;
    std::shared_ptr<GWMutableSettings> activationSettings_;
    std::shared_ptr<GWMutableSettings> deactivationSettings_;
    int mainDisplayPreferredInterfaceOrientation_ = 0;
};

// Same object, else the first's analogy to the second (false when only the first is missing).
bool HTWorkspaceEntityIsAnalogous(const std::shared_ptr<HTWorkspaceEntity>& a,
                                  const std::shared_ptr<HTWorkspaceEntity>& b);

// The identifier of the home screen as an occupant of a layout role.
inline constexpr const char* kHTWorkspaceHomeScreenEntityIdentifier = "com.varnel.Hearth.builtin.HomeScreen";

// The home screen as the occupant of a layout role.
class HTWorkspaceHomeScreenEntity : public HTWorkspaceEntity {
public:
    HTWorkspaceHomeScreenEntity() { setIdentifier(kHTWorkspaceHomeScreenEntityIdentifier); }
    static std::shared_ptr<HTWorkspaceHomeScreenEntity> entity() { return std::make_shared<HTWorkspaceHomeScreenEntity>(); }
    bool isHomeScreenEntity() const override { return true; }
    // The home screen wants the orientation the device's own orientation gives it; nothing can
    // set another.
    int _mainDisplayPreferredInterfaceOrientation() const override;
    void _setMainDisplayPreferredInterfaceOrientation(int) override {}

protected:
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return entity(); }
};
