#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

inline constexpr const char* HTDisplayItemTypeApp = "App";
inline constexpr const char* HTDisplayItemTypeHomeScreen = "Homescreen";
inline constexpr const char* HTDisplayItemTypeRemoteAlert = "RemoteAlert";
inline constexpr const char* HTDisplayItemTypeSwitcherService = "SwitcherService";
inline constexpr const char* HTDisplayItemTypeCarryoverApp = "CarryoverApp";
inline constexpr const char* HTDisplayItemTypeWebApp = "WebApp";
inline constexpr const char* HTDisplayItemTypeSideSwitcher = "SideSwitcher";
inline constexpr const char* HTDisplayItemSideSwitcherIdentifier = "com.varnel.Hearth.builtin.SideSwitcher";

// Names one thing that can fill the screen or a switcher card: an application, a web application,
// the home screen, the side switcher, a remote alert or a switcher service. An immutable value:
// items of the same type and identifier are equal wherever they were made.
class HTDisplayItem : public FNObject {
public:
    // An empty type or identifier is a programming error.
    HTDisplayItem(const std::string& type, const std::string& displayIdentifier);

    static std::shared_ptr<HTDisplayItem> displayItemWithTypeDisplayIdentifier(const std::string& type,
                                                                                const std::string& displayIdentifier);
    // The home screen is named by the shell's own bundle identifier.
    static std::shared_ptr<HTDisplayItem> homeScreenDisplayItem();
    static std::shared_ptr<HTDisplayItem> sideSwitcherDisplayItem();

    const std::string& type() const { return type_; }
    const std::string& displayIdentifier() const { return displayIdentifier_; }
    // "type-identifier"; equality and hash rest on it.
    const std::string& uniqueStringRepresentation() const { return uniqueStringRepresentation_; }

    bool isHomeScreenDisplayItem() const;
    bool isSideSwitcherDisplayItem() const;

    // Items are immutable: a copy is the item itself.
    std::shared_ptr<HTDisplayItem> copy() { return std::static_pointer_cast<HTDisplayItem>(shared_from_this()); }

    // Equal to an item of the same class with the same unique string; a subclass with more to
    // compare is never equal to a plain item, from either side.
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::string uniqueStringRepresentation_;
    const std::string type_;
    const std::string displayIdentifier_;
};
