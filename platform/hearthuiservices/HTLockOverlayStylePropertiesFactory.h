#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class PWColor;

// How one overlay style tints and blurs what lies under a lock overlay at a graphics quality.
class HTLockOverlayStyleProperties : public FNObject {
public:
    HTLockOverlayStyleProperties(std::shared_ptr<PWColor> tintColor, double tintAlpha, double blurRadius)
        : tintColor_(std::move(tintColor)), tintAlpha_(tintAlpha), blurRadius_(blurRadius)
    {
    }

    const std::shared_ptr<PWColor>& tintColor() const { return tintColor_; }
    double tintAlpha() const { return tintAlpha_; }
    double blurRadius() const { return blurRadius_; }

    std::string description() const override;

private:
    const std::shared_ptr<PWColor> tintColor_;
    const double tintAlpha_;
    const double blurRadius_;
};

// The overlay styles of the lock screen: 0 the default dark tint, 1 a light tint, 2 a deep dark
// tint, 3 white. At the lowest graphics quality nothing blurs and the tints are denser, so what
// lies under them stays as readable.
class HTLockOverlayStylePropertiesFactory : public FNObject {
public:
    explicit HTLockOverlayStylePropertiesFactory(long style) : style_(style) {}
    static std::shared_ptr<HTLockOverlayStylePropertiesFactory> overlayPropertiesFactoryWithStyle(long style)
    {
        return std::make_shared<HTLockOverlayStylePropertiesFactory>(style);
    }

    long style() const { return style_; }
    std::shared_ptr<HTLockOverlayStyleProperties> propertiesWithGraphicsQuality(int quality) const;
    std::shared_ptr<HTLockOverlayStyleProperties> propertiesWithDeviceDefaultGraphicsQuality() const;

    std::string description() const override;

private:
    const long style_;
};
