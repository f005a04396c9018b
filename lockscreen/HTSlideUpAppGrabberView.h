#pragma once

#include "hearthfoundation/_HTFVibrantSettings.h"
#include "toolkit/PWView.h"

#include <memory>

class PWImage;

// The grabber in a bottom corner of the lock screen from which a finger slides an application
// (the camera, or the suggested one) up over it: its image, a touch area wider than its bounds,
// and, where the graphics allow it, the image cut out of a tint from the wallpaper's vibrant
// settings. Main thread.
class HTSlideUpAppGrabberView : public PWView, public _HTFVibrantView {
public:
    HTSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets);

    bool hasAdditionalTopPadding() const { return additionalTopPadding_; }
    const std::shared_ptr<PWImage>& grabberImage() const { return grabberImage_; }
    void setGrabberImage(const std::shared_ptr<PWImage>& image) { grabberImage_ = image; }
    bool isVibrancyAllowed() const { return vibrancyAllowed_; }
    void setVibrancyAllowed(bool allowed) { vibrancyAllowed_ = allowed; }
    // How far the touch area reaches beyond the bounds (negative: outwards).
    const FNEdgeInsets& hitTestEdgeInsets() const { return hitTestEdgeInsets_; }
    // Vibrancy needs the full graphics quality.
    bool _shouldUseVibrancy() const;
    const std::shared_ptr<PWView>& tintView() const { return tintView_; }
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    // Only while vibrancy is used: the view behind the tint, sent to the back.
    void setBackgroundView(const std::shared_ptr<PWView>& view);

    // _HTFVibrantView
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings() const override { return vibrantSettings_; }
    void setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings) override;

    // PWView
    FNSize sizeThatFits(FNSize) const override;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
    void layoutSubviews() override;

private:
    const bool additionalTopPadding_;
    FNEdgeInsets hitTestEdgeInsets_;
    std::shared_ptr<PWView> tintView_;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<PWView> maskView_;
    std::shared_ptr<PWImage> grabberImage_;
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings_;
    bool vibrancyAllowed_ = true;
};
