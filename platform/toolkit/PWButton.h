#pragma once

#include "toolkit/PWAttributedString.h"
#include "toolkit/PWControl.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class PWImage;
class PWColor;
class PWImageView;
class PWLabel;

// Control states, as bits; an image for a state falls back to the normal state's.
enum PWControlState : unsigned {
    PWControlStateNormal = 0,
    PWControlStateHighlighted = 1 << 0,
    PWControlStateDisabled = 1 << 1,
    PWControlStateSelected = 1 << 2,
};

// A control that shows an image per state, filling its bounds, and a title per state (falling
// back to the normal state's), centred in the bounds less the title insets, in its title colour.
class PWButton : public PWControl {
public:
    PWButton() = default;
    explicit PWButton(const FNRect& frame) : PWControl(frame) {}

    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleForState(const std::optional<std::string>& title, unsigned state);
    std::shared_ptr<PWColor> titleColorForState(unsigned state) const;
    void setTitleColorForState(std::shared_ptr<PWColor> color, unsigned state);
    // A styled title for a state (falling back to the normal state's) wins over the plain ones.
    std::optional<PWAttributedString> attributedTitleForState(unsigned state) const;
    void setAttributedTitleForState(std::optional<PWAttributedString> title, unsigned state);
    // Made with the first title.
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    FNEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(FNEdgeInsets insets);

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
    void makeTitleLabelIfNeeded();

    std::map<unsigned, std::shared_ptr<PWImage>> images_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, PWAttributedString> attributedTitles_;
    std::map<unsigned, std::shared_ptr<PWColor>> titleColors_;
    std::shared_ptr<PWImageView> imageView_;
    std::shared_ptr<PWLabel> titleLabel_;
    FNEdgeInsets titleEdgeInsets_{};
};
