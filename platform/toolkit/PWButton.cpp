/*
 * Keeps images, titles and title colours per state, and shows those that fit the state the control
 * is in. Setters for these and for the control's flags end in update(), which pushes the current
 * values into the subviews and asks for layout. The title label is made with the first title, the
 * image view at the first layout. layoutSubviews then stretches the image over the bounds and
 * centres the title above it.
 */
#include "toolkit/PWButton.h"

#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <algorithm>

namespace {

// The value of the state, or the normal state's.
template <typename Map> const typename Map::mapped_type* forState(const Map& map, unsigned state)
{
    // The key is the whole bit mask: highlighted and selected together is 5, which finds neither
    // an entry for 1 nor one for 4 and goes straight to the normal state's. Nullptr means that the
    // normal state has no entry either.
    auto found = map.find(state);
    if (found == map.end())
        found = map.find(PWControlStateNormal);
    return found != map.end() ? &found->second : nullptr;
}

} // namespace

std::shared_ptr<PWImage> PWButton::imageForState(unsigned state) const
{
    const auto* image = forState(images_, state);
    return image ? *image : nullptr;
}

std::optional<std::string> PWButton::titleForState(unsigned state) const
{
    const auto* title = forState(titles_, state);
    return title ? std::optional<std::string>(*title) : std::nullopt;
}

void PWButton::setTitleForState(const std::optional<std::string>& title, unsigned state)
{
    // Erasing the entry, instead of storing an empty title, lets the state fall back to the normal
    // one's again.
    if (title)
        titles_[state] = *title;
    else
        titles_.erase(state);
    makeTitleLabelIfNeeded();
    update();
}

std::optional<PWAttributedString> PWButton::attributedTitleForState(unsigned state) const
{
    const auto* title = forState(attributedTitles_, state);
    return title ? std::optional<PWAttributedString>(*title) : std::nullopt;
}

void PWButton::setAttributedTitleForState(std::optional<PWAttributedString> title, unsigned state)
{
    if (title)
        attributedTitles_.insert_or_assign(state, std::move(*title));
    else
        attributedTitles_.erase(state);
    makeTitleLabelIfNeeded();
    update();
}

void PWButton::makeTitleLabelIfNeeded()
{
    // The label is made once and stays when the last title is erased; update() then gives it no
    // text.
    if (titleLabel_ || (titles_.empty() && attributedTitles_.empty()))
        return;
    titleLabel_ = std::make_shared<PWLabel>();
    // Touches on the title are left to the button itself.
    titleLabel_->setUserInteractionEnabled(false);
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    addSubview(titleLabel_);
}

std::shared_ptr<PWColor> PWButton::titleColorForState(unsigned state) const
{
    const auto* color = forState(titleColors_, state);
    return color ? *color : nullptr;
}

void PWButton::setTitleColorForState(std::shared_ptr<PWColor> color, unsigned state)
{
    if (color)
        titleColors_[state] = std::move(color);
    else
        titleColors_.erase(state);
    update();
}

void PWButton::setTitleEdgeInsets(FNEdgeInsets insets)
{
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void PWButton::setImageForState(std::shared_ptr<PWImage> image, unsigned state)
{
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    update();
}

unsigned PWButton::state() const
{
    // The flags add up: a button both disabled and selected answers 2 | 4 = 6.
    unsigned state = PWControlStateNormal;
    if (isHighlighted())
        state |= PWControlStateHighlighted;
    if (!isEnabled())
        state |= PWControlStateDisabled;
    if (isSelected())
        state |= PWControlStateSelected;
    return state;
}

std::shared_ptr<PWImage> PWButton::currentImage() const
{
    return imageForState(state());
}

void PWButton::setEnabled(bool enabled)
{
    // The base must store the flag first, since update() reads it back through state().
    PWControl::setEnabled(enabled);
    update();
}

void PWButton::setHighlighted(bool highlighted)
{
    PWControl::setHighlighted(highlighted);
    update();
}

void PWButton::setSelected(bool selected)
{
    PWControl::setSelected(selected);
    update();
}

void PWButton::update()
{
    // Before the first layout there is no image view yet; layoutSubviews sets the image when it
    // makes one.
    if (imageView_)
        imageView_->setImage(currentImage());
    if (titleLabel_) {
        // A styled title wins even by fallback: one set for the normal state hides a plain title
        // set for the highlighted state.
        if (auto styled = attributedTitleForState(state()))
            titleLabel_->setAttributedText(std::move(styled));
        else
            titleLabel_->setText(titleForState(state()));
        if (auto color = titleColorForState(state()))
            titleLabel_->setTextColor(color);
    }
    setNeedsLayout();
}

void PWButton::layoutSubviews()
{
    if (!imageView_) {
        imageView_ = std::make_shared<PWImageView>();
        imageView_->setUserInteractionEnabled(false);
        addSubview(imageView_);
    }
    imageView_->setImage(currentImage());
    imageView_->setFrame({{0, 0}, bounds().size});
    if (titleLabel_) {
        // The image view may have been added after the label and would then cover it.
        bringSubviewToFront(titleLabel_);
        const FNEdgeInsets& insets = titleEdgeInsets_;
        // Insets wider than the bounds leave an area of zero, not a negative one. With a width of
        // 100 and insets of 10 left and 20 right the area is 70 wide, and a title 30 wide starts
        // at 10 + (70 - 30) / 2 = 30.
        const FNSize area{std::max(0.0, bounds().size.width - insets.left - insets.right),
                          std::max(0.0, bounds().size.height - insets.top - insets.bottom)};
        const FNSize fits = titleLabel_->sizeThatFits(area);
        const FNSize size{std::min(fits.width, area.width), std::min(fits.height, area.height)};
        titleLabel_->setFrame(FNRect::make(insets.left + (area.width - size.width) / 2, insets.top + (area.height - size.height) / 2,
                                           size.width, size.height));
    }
}

FNSize PWButton::sizeThatFits(FNSize size) const
{
    // A title's size plus its insets decides, and the image then has no say. Without a title text
    // it is the image's own size, and without an image the size offered comes back unchanged.
    if (titleLabel_ && titleLabel_->text()) {
        const FNSize fits = titleLabel_->sizeThatFits({0, 0});
        return {fits.width + titleEdgeInsets_.left + titleEdgeInsets_.right,
                fits.height + titleEdgeInsets_.top + titleEdgeInsets_.bottom};
    }
    auto image = currentImage();
    return image ? image->size() : size;
}
