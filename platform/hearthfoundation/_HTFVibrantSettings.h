#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

class PWColor;
class PWView;

// How a vibrant view draws over what lies behind it: the tint its shapes show through. Equal
// settings draw the same. Main thread.
class _HTFVibrantSettings : public FNObject {
public:
    explicit _HTFVibrantSettings(std::shared_ptr<PWColor> tintColor);

    const std::shared_ptr<PWColor>& tintColor() const { return tintColor_; }
    // A view of the tint, to be masked by the vibrant view's shapes.
    std::shared_ptr<PWView> tintViewWithFrame(const FNRect& frame) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;

private:
    const std::shared_ptr<PWColor> tintColor_;
};

// A view that can draw itself through vibrant settings.
class _HTFVibrantView {
public:
    virtual ~_HTFVibrantView() = default;
    virtual std::shared_ptr<_HTFVibrantSettings> vibrantSettings() const = 0;
    virtual void setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings) = 0;
};
