#pragma once

#include "compositing/GXImage.h"
#include "compositing/LYFilter.h"

#include <memory>
#include <optional>

// The layer filter that multiplies what its layer draws by its input colour (a tint).
inline constexpr const char* kLYFilterMultiplyColor = "multiplyColor";

// A multiply-colour filter and its "inputColor".
class LYMultiplyColorFilter : public LYFilter {
public:
    LYMultiplyColorFilter() : LYFilter(kLYFilterMultiplyColor) {}
    const std::optional<GXColor>& inputColor() const { return inputColor_; }
    void setInputColor(std::optional<GXColor> color) { inputColor_ = color; }

private:
    std::optional<GXColor> inputColor_;
};
