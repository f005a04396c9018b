#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>

class PWColor;

// What text drawn over a background should look like: a style (0 none chosen, 1 light background
// so dark content, 2 dark background so light content), the background's content colour, and
// the colours content is drawn in: primary (text, the current page's dot), secondary (fainter
// marks) and the shadow that sets them off. Colours not given follow the style. Immutable.
class _PWLegibilitySettings : public FNObject {
public:
    _PWLegibilitySettings(long style, std::shared_ptr<PWColor> contentColor, std::shared_ptr<PWColor> primaryColor = nullptr,
                          std::shared_ptr<PWColor> secondaryColor = nullptr, std::shared_ptr<PWColor> shadowColor = nullptr);

    // One shared object per style, with that style's plain content colour.
    static std::shared_ptr<_PWLegibilitySettings> sharedInstanceForStyle(long style);

    long style() const { return style_; }
    const std::shared_ptr<PWColor>& contentColor() const { return contentColor_; }
    const std::shared_ptr<PWColor>& primaryColor() const { return primaryColor_; }
    const std::shared_ptr<PWColor>& secondaryColor() const { return secondaryColor_; }
    const std::shared_ptr<PWColor>& shadowColor() const { return shadowColor_; }

    // The keyed archive other processes read: a binary property list naming its class, with the
    // style and each colour given as its red, green, blue and alpha.
    FNData archivedData() const;

    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    const long style_;
    const std::shared_ptr<PWColor> contentColor_;
    const std::shared_ptr<PWColor> primaryColor_;
    const std::shared_ptr<PWColor> secondaryColor_;
    const std::shared_ptr<PWColor> shadowColor_;
};
