#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>

class PWColor;
class PWImage;
class PWImageView;
class _PWLegibilitySettings;

// An image over its legibility shadow, both filling the view: the shadow is the one given, or
// else made from the image for the settings at the strength. The image itself may be hidden
// when something above draws it (the shadow stays).
class _PWLegibilityView : public PWView {
public:
    _PWLegibilityView(std::shared_ptr<_PWLegibilitySettings> settings, double strength,
                      std::shared_ptr<PWImage> image = nullptr);

    const std::shared_ptr<_PWLegibilitySettings>& settings() const { return settings_; }
    double strength() const { return strength_; }
    void setStrength(double strength);
    const std::shared_ptr<PWImage>& image() const { return image_; }
    void setImage(std::shared_ptr<PWImage> image);
    // The shadow as drawn now.
    const std::shared_ptr<PWImage>& shadowImage() const { return shadowImage_; }
    void setImageShadowImage(std::shared_ptr<PWImage> image, std::shared_ptr<PWImage> shadowImage);
    bool hidesImage() const { return hidesImage_; }
    void setHidesImage(bool hides);
    // A colour the image is drawn in, as a mask (its alpha kept, its colours replaced); none draws
    // the image as it is.
    const std::shared_ptr<PWColor>& imageColor() const { return imageColor_; }
    void setImageColor(std::shared_ptr<PWColor> color);
    // New settings: a shadow made here is made again for them.
    virtual void updateForChangedSettings(std::shared_ptr<_PWLegibilitySettings> settings);

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    void update();
    std::shared_ptr<PWImage> _imageToShow() const;

    std::shared_ptr<_PWLegibilitySettings> settings_;
    double strength_;
    std::shared_ptr<PWImage> image_;
    std::shared_ptr<PWImage> shadowImage_;
    bool shadowGiven_ = false;
    // What the shadow made here was made from.
    struct MadeShadow {
        std::shared_ptr<PWImage> image;
        std::shared_ptr<_PWLegibilitySettings> settings;
        double strength = 0;
    };
    std::optional<MadeShadow> shadowMade_;
    bool hidesImage_ = false;
    std::shared_ptr<PWColor> imageColor_;
    std::shared_ptr<PWImageView> shadowView_;
    std::shared_ptr<PWImageView> imageView_;
};
