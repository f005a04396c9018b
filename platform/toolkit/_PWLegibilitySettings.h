#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWColor;

// What text drawn over a background should look like: a style (0 none chosen, 1 light background
// so dark content, 2 dark background so light content) and the background's content colour.
// Immutable.
class _PWLegibilitySettings : public FNObject {
public:
    _PWLegibilitySettings(long style, std::shared_ptr<PWColor> contentColor);

    // One shared object per style, with that style's plain content colour.
    static std::shared_ptr<_PWLegibilitySettings> sharedInstanceForStyle(long style);

    long style() const { return style_; }
    const std::shared_ptr<PWColor>& contentColor() const { return contentColor_; }

    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    const long style_;
    const std::shared_ptr<PWColor> contentColor_;
};
