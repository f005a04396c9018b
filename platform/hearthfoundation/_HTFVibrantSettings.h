#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

class PWColor;
class PWView;

// How a vibrant view draws over what lies behind it: its shapes show that background blurred and
// blended with a tint, lighter than it for light content (legibility style 2, colour dodge) and
// darker for dark content (style 1, colour burn). The tint comes from the background's reference
// colour, stronger as the background's contrast rises. Equal settings draw the same. Main thread.
class _HTFVibrantSettings : public FNObject {
public:
    _HTFVibrantSettings(long style, std::shared_ptr<PWColor> tintColor, std::shared_ptr<PWColor> referenceColor,
                        double referenceContrast);
    // Light content over a dark background in the tint.
    explicit _HTFVibrantSettings(std::shared_ptr<PWColor> tintColor)
        : _HTFVibrantSettings(2, std::move(tintColor), nullptr, 0)
    {
    }

    long style() const { return style_; }
    const std::shared_ptr<PWColor>& tintColor() const { return tintColor_; }
    const std::shared_ptr<PWColor>& referenceColor() const { return referenceColor_; }
    double referenceContrast() const { return referenceContrast_; }
    // How far what lies behind is blurred, in points.
    static constexpr double kBlurRadius = 12;
    // A view that draws what lies behind it blurred under the tint's blend, to be masked by the
    // vibrant view's shapes.
    std::shared_ptr<PWView> tintViewWithFrame(const FNRect& frame) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;

private:
    const long style_;
    const std::shared_ptr<PWColor> tintColor_;
    const std::shared_ptr<PWColor> referenceColor_;
    const double referenceContrast_;
};

// A view that can draw itself through vibrant settings.
class _HTFVibrantView {
public:
    virtual ~_HTFVibrantView() = default;
    virtual std::shared_ptr<_HTFVibrantSettings> vibrantSettings() const = 0;
    virtual void setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings) = 0;
    // What the view's vibrancy draws over (a wallpaper effect view); none by default.
    virtual void setBackgroundView(const std::shared_ptr<PWView>&) {}
};
