#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>

// Kinds of display the scene server drives.
enum SHSDisplayType : int {
    SHSDisplayTypeMain = 0,
    SHSDisplayTypeExternal = 1,
    SHSDisplayTypeCar = 2,
};

// One display as the scene server knows it: its kind and an identifier no other display shares.
// Displays are shared and compared by identity or identifier.
class SHSDisplay : public FNObject {
public:
    // An empty name reads as the name of the type.
    SHSDisplay(SHSDisplayType type, std::uint32_t displayID, std::string name = {}, FNRect referenceBounds = {});

    SHSDisplayType type() const { return type_; }
    std::uint32_t displayID() const { return displayID_; }
    bool isMainDisplay() const { return type_ == SHSDisplayTypeMain; }
    const std::string& name() const { return name_; }
    // The display's bounds in points, portrait.
    const FNRect& referenceBounds() const { return referenceBounds_; }

    // "Main", "External", "Car", or "Unknown" for any other value.
    static std::string _nameForDisplayType(int type);

    bool isEqualToDisplay(const std::shared_ptr<SHSDisplay>& other) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override { return displayID_; }
    std::string description() const override;

private:
    const SHSDisplayType type_;
    const std::uint32_t displayID_;
    const std::string name_;
    const FNRect referenceBounds_;
};
