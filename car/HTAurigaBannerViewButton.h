#pragma once

#include "toolkit/PWControl.h"
#include "toolkit/PWFocusSystem.h"

#include <memory>

class PWColor;
class PWImage;
class PWImageView;
class PWLabel;

// The trailing button of a car banner (its "OK" label or its chevron): selected, as the car's focus
// puts it on a knob-driven car, it shows a rounded highlight and white content. It has no action
// of its own; it shows what selecting the banner does. Its selected look is its focus look.
class HTAurigaBannerViewButton : public PWControl, public PWFocusEnvironment {
public:
    HTAurigaBannerViewButton();

    const std::shared_ptr<PWLabel>& textLabel() const { return textLabel_; }
    void setTextLabel(std::shared_ptr<PWLabel> label);
    void setUnselectedTextColor(std::shared_ptr<PWColor> color);
    void setSelectedTextColor(std::shared_ptr<PWColor> color);
    void setUnselectedImage(std::shared_ptr<PWImage> image);
    void setSelectedImage(std::shared_ptr<PWImage> image);
    std::shared_ptr<PWColor> highlightColor() const;
    void setHighlightColor(const std::shared_ptr<PWColor>& color);
    const std::shared_ptr<PWView>& highlightView() const { return highlightView_; }
    const std::shared_ptr<PWImageView>& imageView() const { return imageView_; }

    // PWControl
    void setSelected(bool selected) override;
    void layoutSubviews() override;
    // PWFocusEnvironment
    bool canBecomeFocused() const override { return isEnabled(); }

private:
    std::shared_ptr<PWLabel> textLabel_;
    std::shared_ptr<PWColor> unselectedTextColor_;
    std::shared_ptr<PWColor> selectedTextColor_;
    std::shared_ptr<PWImage> unselectedImage_;
    std::shared_ptr<PWImage> selectedImage_;
    std::shared_ptr<PWView> highlightView_;
    std::shared_ptr<PWImageView> imageView_;
};
