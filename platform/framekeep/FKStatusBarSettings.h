#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

// The status bar as it was when a snapshot was taken: its style and whether it was hidden.
class FKStatusBarSettings : public FNObject {
public:
    FKStatusBarSettings(std::int64_t style, bool hidden) : style_(style), hidden_(hidden) {}

    std::int64_t style() const { return style_; }
    bool isHidden() const { return hidden_; }

protected:
    std::int64_t style_;
    bool hidden_;
};

// Settings made by hand for a snapshot that has none of its own.
class FKMutableStatusBarSettings : public FKStatusBarSettings {
public:
    FKMutableStatusBarSettings() : FKStatusBarSettings(0, false) {}

    void setStyle(std::int64_t style) { style_ = style; }
    void setHidden(bool hidden) { hidden_ = hidden; }
};

// Status-bar states as mask bits: 1 hidden, 2 visible, 4 double height. A snapshot without
// settings counts as visible.
std::uint32_t FKStatusBarStateMaskForSettings(const std::shared_ptr<FKStatusBarSettings>& settings);
bool FKStatusBarStateMaskMatchesSettings(std::uint32_t mask, const std::shared_ptr<FKStatusBarSettings>& settings);
