#pragma once

#include "toolkit/PWControl.h"

#include <map>
#include <memory>

class PWImage;
class PWImageView;

// Control states, as bits; an image for a state falls back to the normal state's.
enum PWControlState : unsigned {
    PWControlStateNormal = 0,
    PWControlStateHighlighted = 1 << 0,
    PWControlStateDisabled = 1 << 1,
    PWControlStateSelected = 1 << 2,
};

// A control that shows an image per state, filling its bounds.
class PWButton : public PWControl {
public:
    PWButton() = default;
    explicit PWButton(const FNRect& frame) : PWControl(frame) {}

    std::shared_ptr<PWImage> imageForState(unsigned state) const;
    void setImageForState(std::shared_ptr<PWImage> image, unsigned state);
    // The image shown now.
    std::shared_ptr<PWImage> currentImage() const;
    unsigned state() const;

    // PWControl
    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    void update();

    std::map<unsigned, std::shared_ptr<PWImage>> images_;
    std::shared_ptr<PWImageView> imageView_;
};
