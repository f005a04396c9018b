#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>

// Kinds of display the scene server drives.
enum SHSDisplayType : int {
    SHSDisplayTypeMain = 0,
    SHSDisplayTypeExternal = 1,    // television output and the like, following the main display
    SHSDisplayTypeApplication = 2, // a display of one application process
    SHSDisplayTypeCar = 3,
    SHSDisplayTypeTunixOut = 4,    // needs its own application running
    SHSDisplayTypeMusic = 5,       // needs the music application running
    SHSDisplayTypeWatch = 6,       // needs a watch application on the main display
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
    // A display the device streams to (a television and the like).
    bool isSkycastDisplay() const { return type_ == SHSDisplayTypeExternal; }
    // A streamed display that belongs to one application process (its pid).
    bool isRestrictedSkycastDisplay() const { return type_ == SHSDisplayTypeApplication; }
    bool isTunixOnlyDisplay() const { return type_ == SHSDisplayTypeTunixOut; }
    bool isMusicOnlyDisplay() const { return type_ == SHSDisplayTypeMusic; }
    bool isWatchOnlyDisplay() const { return type_ == SHSDisplayTypeWatch; }
    const std::string& name() const { return name_; }
    // The display's bounds in points, portrait.
    const FNRect& referenceBounds() const { return referenceBounds_; }

    // "Main", "External", "Car", or "Unknown" for any other value.
    static std::string _nameForDisplayType(int type);

    bool isEqualToDisplay(const std::shared_ptr<SHSDisplay>& other) const;

    // The process a display of one application belongs to; 0 for other displays.
    std::int32_t pid() const { return pid_; }
    void setPid(std::int32_t pid) { pid_ = pid; }

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override { return displayID_; }
    std::string description() const override;

private:
    const SHSDisplayType type_;
    const std::uint32_t displayID_;
    const std::string name_;
    const FNRect referenceBounds_;
    std::int32_t pid_ = 0;
};
