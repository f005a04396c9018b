#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWImage;

// The grabber in a bottom corner of the lock screen from which a finger slides an application
// (the camera, or another) up over it: an image, with room above it for the finger. Main thread.
class HTSlideUpAppGrabberView : public PWView {
public:
    HTSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets);

    bool hasAdditionalTopPadding() const { return additionalTopPadding_; }
    const std::shared_ptr<PWImage>& grabberImage() const { return grabberImage_; }
    void setGrabberImage(const std::shared_ptr<PWImage>& image) { grabberImage_ = image; }
    bool isVibrancyAllowed() const { return vibrancyAllowed_; }
    void setVibrancyAllowed(bool allowed) { vibrancyAllowed_ = allowed; }
    // How far the touch area differs from the frame (negative: outwards).
    FNEdgeInsets hitTestEdgeInsets() const;

    // PWView
    FNSize sizeThatFits(FNSize) const override;

private:
    const bool additionalTopPadding_;
    const bool invertVerticalInsets_;
    std::shared_ptr<PWImage> grabberImage_;
    bool vibrancyAllowed_ = false;
};
