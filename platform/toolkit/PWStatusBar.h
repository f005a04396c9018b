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
    // The style shown for a requested one while overrides are in effect: the requested style
    // without any, else the double-height style of the lowest override bit (202 for bit 0x1, 203
    // for 0x2, and so on up to 211).
    static std::int64_t defaultStyleForRequestedStyleStyleOverrides(std::int64_t style, std::uint32_t styleOverrides);
};

// The status-bar server's record of the style overrides in effect (the coloured bars of calls,
// recording, navigation, location use), as the shell's style-override service posts them.
class PWStatusBarServer {
public:
    static std::uint32_t getStyleOverrides();
    static void setStyleOverrides(std::uint32_t styleOverrides);
};
