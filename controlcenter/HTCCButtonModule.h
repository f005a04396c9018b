#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTCCButtonModule;
class HTControlCenterStatusUpdate;
class PWImage;
class PWViewController;

// The sections a button module may sit in.
inline constexpr int kHTCCButtonSectionSettings = 0;
inline constexpr int kHTCCButtonSectionShortcuts = 1;

// The state word of a module: bit 1 on, bit 2 unavailable.
inline constexpr unsigned kHTCCButtonModuleStateEnabled = 1;
inline constexpr unsigned kHTCCButtonModuleStateInoperative = 2;

// What shows a module: told when its state word or its looks may have changed.
class HTCCButtonModuleDelegate {
public:
    virtual ~HTCCButtonModuleDelegate() = default;
    virtual void buttonModuleStateDidChange(HTCCButtonModule& module) = 0;
    virtual void buttonModulePropertiesDidChange(HTCCButtonModule& module) = 0;
};

// The model behind one button of the control centre's settings or shortcut row: its identity,
// its state (on, unavailable) kept from its source between activate and deactivate, its toggle
// with the usage event it posts, the status text after a toggle, and what to ask or say first.
// Class operations (classIdentifier, classDisplayName, isSupported, enabledByDefault) are asked of
// a module class without an instance; a class hides those it answers otherwise. Main thread.
class HTCCButtonModule : public FNObject {
public:
    static std::optional<std::string> classIdentifier() { return std::nullopt; }
    static bool isSupported(int /*section*/) { return true; }
    static bool enabledByDefault() { return true; }

    std::string description() const override;
    virtual std::optional<std::string> identifier() const { return std::nullopt; }
    virtual std::string displayName() const;
    virtual std::optional<std::string> tallyKey() const { return std::nullopt; }
    virtual void activate() {}
    virtual void deactivate() {}
    virtual void warmup() {}
    virtual void cooldown() {}
    virtual bool isRestricted() const { return false; }

    unsigned state() const
    {
        return (enabled_ ? kHTCCButtonModuleStateEnabled : 0) | (inoperative_ ? kHTCCButtonModuleStateInoperative : 0);
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isInoperative() const { return inoperative_; }
    void setInoperative(bool inoperative);
    // A tap: re-reads an unavailable module, else toggles and counts the use.
    void toggleState();

    virtual std::shared_ptr<HTControlCenterStatusUpdate> statusUpdate() const { return nullptr; }
    virtual bool needsConfirmation() const { return false; }
    virtual void confirmed(bool) {}
    virtual std::optional<std::string> confirmationAlertMessage() const { return std::nullopt; }
    virtual std::optional<std::string> confirmationAlertTitle() const { return std::nullopt; }
    virtual std::optional<std::string> unavailableText() const { return std::nullopt; }
    virtual std::shared_ptr<PWImage> glyphImageForStateSection(unsigned state, int /*section*/) const
    {
        return glyphImageForState(state);
    }
    // The shell's bundle image that the glyph name of the state names (none without a name).
    virtual std::shared_ptr<PWImage> glyphImageForState(unsigned state) const;
    // The name of the glyph drawn for the state (its image, when the shell's bundle has one).
    virtual std::optional<std::string> glyphNameForState(unsigned) const { return std::nullopt; }

    std::shared_ptr<HTCCButtonModuleDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTCCButtonModuleDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PWViewController> parentViewController() const { return parentViewController_.lock(); }
    void setParentViewController(const std::shared_ptr<PWViewController>& controller) { parentViewController_ = controller; }

protected:
    void _noteButtonStateDidChange();
    void _noteDisplayPropertiesDidChange();
    // Yes when the module handled the tap.
    virtual bool _toggleState() { return false; }
    virtual void _updateState() {}
    // Re-reads the state whenever one of the notifications (from the object, or anyone) comes.
    void _updateStateOnNotifications(const std::vector<std::string>& names, const std::shared_ptr<FNObject>& object = nullptr);
    void _stopObserving();

private:
    bool enabled_ = false;
    bool inoperative_ = false;
    std::weak_ptr<HTCCButtonModuleDelegate> delegate_;
    std::weak_ptr<PWViewController> parentViewController_;
};

// A module class's identity given to its instances.
template <typename Module, typename Base> class HTCCButtonModuleOf : public Base {
public:
    std::optional<std::string> identifier() const override { return Module::classIdentifier(); }
    std::string displayName() const override
    {
        if constexpr (requires { Module::classDisplayName(); })
            return Module::classDisplayName();
        else
            return Base::displayName();
    }
};

// A module class as a value: its class operations, asked without an instance, and a maker of
// instances. A class that does not name itself answers its class's name as its display name.
struct HTCCButtonModuleClass {
    std::string name;
    std::function<std::optional<std::string>()> identifier;
    std::function<std::string()> displayName;
    std::function<bool()> enabledByDefault;
    std::function<bool(int section)> isSupported;
    std::function<std::shared_ptr<HTCCButtonModule>()> make;

    template <typename Module> static HTCCButtonModuleClass of()
    {
        HTCCButtonModuleClass moduleClass{FNClassNameOfType(typeid(Module)), &Module::classIdentifier, nullptr,
                                          &Module::enabledByDefault, &Module::isSupported,
                                          [] { return std::make_shared<Module>(); }};
        if constexpr (requires { Module::classDisplayName(); })
            moduleClass.displayName = &Module::classDisplayName;
        else
            moduleClass.displayName = [name = moduleClass.name] { return name; };
        return moduleClass;
    }
};
