#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

class PWColor;

// What a status bar is asked to look like: its style (styles 200 to 299 are the double-height
// ones, up while a call or another background activity runs), whether it is the legacy bar, and
// its legibility.
class PWStatusBarStyleRequest : public FNObject {
public:
    PWStatusBarStyleRequest(std::int64_t style, bool legacy, std::int64_t legibilityStyle = 0,
                            std::shared_ptr<PWColor> foregroundColor = nullptr)
        : style_(style), legacy_(legacy), legibilityStyle_(legibilityStyle), foregroundColor_(std::move(foregroundColor))
    {
    }

    std::int64_t style() const { return style_; }
    bool isLegacy() const { return legacy_; }
    std::int64_t legibilityStyle() const { return legibilityStyle_; }
    const std::shared_ptr<PWColor>& foregroundColor() const { return foregroundColor_; }
    bool isDoubleHeight() const;
    // Opaque styles draw their own background; the others let content show through.
    bool isTranslucent() const;

private:
    const std::int64_t style_;
    const bool legacy_;
    const std::int64_t legibilityStyle_;
    const std::shared_ptr<PWColor> foregroundColor_;
};

// The status bar's measures.
class PWStatusBar {
public:
    static constexpr double kHeight = 20;
    static constexpr double kDoubleHeight = 40;

    static bool isDoubleHeightStyle(std::int64_t style) { return style >= 200 && style < 300; }
    // The same in every orientation: the bar runs along the top edge of the interface.
    static double heightForStyleOrientation(std::int64_t style, int orientation);
};
