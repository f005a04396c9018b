/*
 * Builds control-centre buttons whose look is recomputed as a whole from the current type, size
 * and state. The factory creates the button, wires its tap to the delegate and applies the first
 * look; later setters change a value and then run the same state update, which also informs the
 * delegate. The glyph is a subview, either a tinted image or a label with letters, and is rebuilt
 * when the image or the size class changes. The delegate is weak, so taps and state changes go
 * nowhere once it is gone.
 */
#include "hearthui/HTUIControlCenterButton.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <cmath>

namespace {

double sideForType(int type, bool small)
{
    switch (type) {
    case HTUIControlCenterButton::kTypeCircular:
        return small ? 44 : 50;
    case HTUIControlCenterButton::kTypeRoundRect:
        return small ? 50 : 60;
    default:
        // The bare glyph type, and any unknown one, is 30 points with or without the small flag.
        return 30;
    }
}

// The letters that stand for a glyph with no image: the capitals of its name after the common
// prefix ("ControlCenterGlyphWifi" draws "Wi").
std::string lettersForGlyphName(const std::string& name)
{
    std::string rest = name;
    // rfind with position 0 is a starts-with test. Neither prefix begins with the other, so their
    // order does not matter.
    for (const char* prefix : {"_internal_ControlCenterGlyph", "ControlCenterGlyph"})
        if (rest.rfind(prefix, 0) == 0) {
            rest = rest.substr(std::char_traits<char>::length(prefix));
            break;
        }
    // "ControlCenterGlyphWifi" is cut to "Wifi" and then "Wi". A name without a known prefix gives
    // its own first two bytes, and a name that is just the prefix gives an empty text.
    if (rest.size() > 2)
        rest.resize(2);
    return rest;
}

} // namespace

// Sets only the size. Tap wiring needs a shared pointer to the button, which does not exist yet
// during construction, so buttonWithType() does that afterwards.
HTUIControlCenterButton::HTUIControlCenterButton(int type) : type_(type)
{
    const double side = sideForType(type, false);
    setBounds(FNRect::make(0, 0, side, side));
}

std::shared_ptr<HTUIControlCenterButton> HTUIControlCenterButton::buttonWithType(int type)
{
    auto button = std::make_shared<HTUIControlCenterButton>(type);
    _prepareButton(button);
    return button;
}

void HTUIControlCenterButton::_prepareButton(const std::shared_ptr<HTUIControlCenterButton>& button)
{
    // The handler belongs to the button itself; capturing a strong pointer would make the button
    // keep itself alive.
    std::weak_ptr<HTUIControlCenterButton> weak = button;
    button->addTargetActionForControlEvents(
        button,
        [weak](const std::shared_ptr<PWControl>&) {
            auto self = weak.lock();
            if (auto delegate = self ? self->delegate() : nullptr)
                delegate->buttonTapped(*self);
        },
        PWControlEventTouchUpInside);
    // Runs after construction, so a subclass's override of this virtual method is reached; a call
    // from the constructor would stop at this class.
    button->_updateForStateChange();
}

void HTUIControlCenterButton::setGlyphImageSelectedGlyphImageName(const std::shared_ptr<PWImage>& glyph,
                                                                  const std::shared_ptr<PWImage>& selected,
                                                                  const std::optional<std::string>& name)
{
    // The glyphs are shapes: light over the button's dark fill, dark over its light selected fill.
    glyph_ = glyph ? glyph->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)) : nullptr;
    // If tinting yields nothing, the untinted image is used rather than falling through to
    // letters.
    if (!glyph_)
        glyph_ = glyph;
    // Without a separate selected image, the normal glyph's shape is reused in the dark tint.
    auto selectedShape = selected ? selected : glyph;
    selectedGlyph_ = selectedShape ? selectedShape->_flatImageWithColor(PWColor::colorWithWhiteAlpha(0.1, 1)) : nullptr;
    if (!selectedGlyph_)
        selectedGlyph_ = selected;
    glyphName_ = name;
    // The view has to be rebuilt first, because the state update looks at its type to choose
    // between setting an image and setting a text colour.
    makeGlyphView();
    _updateForStateChange();
}

// An image takes precedence over letters. With neither an image nor a name the button has no glyph
// view, which layout and the state update both tolerate.
void HTUIControlCenterButton::makeGlyphView()
{
    if (glyphView_)
        glyphView_->removeFromSuperview();
    glyphView_ = nullptr;
    if (glyph_) {
        glyphView_ = std::make_shared<PWImageView>(glyph_);
    } else if (glyphName_) {
        auto label = std::make_shared<PWLabel>(FNRect{});
        label->setText(lettersForGlyphName(*glyphName_));
        label->setFont(PWFont::boldSystemFontOfSize(small_ ? 15 : 17));
        label->setTextAlignment(PWLabel::Alignment::Center);
        glyphView_ = label;
    }
    if (glyphView_) {
        // Keeps the glyph from taking touches meant for the button around it.
        glyphView_->setUserInteractionEnabled(false);
        addSubview(glyphView_);
    }
    setNeedsLayout();
}

// Rebuilds the glyph because the letters' font depends on the size. Bounds are not touched: the
// new side is reported by sizeThatFits(), and the owner has to apply it.
void HTUIControlCenterButton::setUseSmallButton(bool small)
{
    if (small_ == small)
        return;
    small_ = small;
    makeGlyphView();
    _updateForStateChange();
}

void HTUIControlCenterButton::setSelected(bool selected)
{
    // Unchanged values stop here, so the delegate is not told again. The base setter must run
    // before the update, which reads the state back; the two setters below follow the same
    // pattern.
    if (isSelected() == selected)
        return;
    PWControl::setSelected(selected);
    _updateForStateChange();
}

void HTUIControlCenterButton::setEnabled(bool enabled)
{
    if (isEnabled() == enabled)
        return;
    PWControl::setEnabled(enabled);
    _updateForStateChange();
}

void HTUIControlCenterButton::setHighlighted(bool highlighted)
{
    if (isHighlighted() == highlighted)
        return;
    PWControl::setHighlighted(highlighted);
    _updateForStateChange();
}

FNSize HTUIControlCenterButton::sizeThatFits(FNSize) const
{
    const double side = sideForType(type_, small_);
    return {side, side};
}

void HTUIControlCenterButton::layoutSubviews()
{
    if (!glyphView_)
        return;
    const FNRect b = bounds();
    glyphView_->sizeToFit();
    const FNSize size = glyphView_->bounds().size;
    // Rounding keeps the origin on whole points: a glyph 21 wide in a 50 wide button starts at 15
    // rather than 14.5.
    glyphView_->setFrame(FNRect::make(std::round((b.size.width - size.width) / 2), std::round((b.size.height - size.height) / 2),
                                      size.width, size.height));
}

void HTUIControlCenterButton::_updateForStateChange()
{
    const bool selected = isSelected();
    const FNRect b = bounds();
    if (type_ != kTypeGlyph) {
        // Half the width turns a square plate into a circle, 25 for a side of 50.
        layer()->setCornerRadius(type_ == kTypeCircular ? b.size.width / 2 : 12);
        setBackgroundColor(selected ? PWColor::colorWithWhiteAlpha(1, isHighlighted() ? 0.8 : 1)
                                    : PWColor::colorWithWhiteAlpha(1, isHighlighted() ? 0.35 : 0.18));
    }
    setAlpha(isEnabled() ? 1 : 0.4);
    // A selected button without a selected glyph keeps showing the normal one.
    if (auto image = std::dynamic_pointer_cast<PWImageView>(glyphView_))
        image->setImage(selected && selectedGlyph_ ? selectedGlyph_ : glyph_);
    if (auto label = std::dynamic_pointer_cast<PWLabel>(glyphView_))
        label->setTextColor(selected ? PWColor::colorWithWhiteAlpha(0.1, 1) : PWColor::colorWithWhiteAlpha(1, 1));
    // Bit 0 means selected and bit 1 disabled, so a selected, disabled button sends 3.
    // Highlighting has no bit, yet a change of it still causes a call.
    if (auto delegate = this->delegate())
        delegate->buttonDidChangeState(*this, (selected ? 1u : 0u) | (isEnabled() ? 0u : 2u));
}
