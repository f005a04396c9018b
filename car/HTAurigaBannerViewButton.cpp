/*
 * Draws the trailing button of a car banner from its current state. Setters for content and
 * selection only store the new value and ask for layout; layoutSubviews then adds, removes and
 * places the subviews to match. A text label takes precedence over images, and the highlight is in
 * the view tree only while the button is selected.
 */
#include "car/HTAurigaBannerViewButton.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>

// Selected text starts out white, while the unselected colour stays null until it is set. The
// highlight view exists from the start, so its colour can be set before the button is ever
// selected.
HTAurigaBannerViewButton::HTAurigaBannerViewButton()
    : selectedTextColor_(PWColor::colorWithWhiteAlpha(1, 1)), highlightView_(std::make_shared<PWView>())
{
    highlightView_->layer()->setCornerRadius(4.0);
}

void HTAurigaBannerViewButton::setTextLabel(std::shared_ptr<PWLabel> label)
{
    // Pointers are compared, not contents: another label with the same text still replaces the old
    // one.
    if (label == textLabel_)
        return;
    // Layout knows only the current label, so the old one has to leave the view tree here or it
    // would stay visible under the new one.
    if (textLabel_)
        textLabel_->removeFromSuperview();
    textLabel_ = std::move(label);
    setNeedsLayout();
}

void HTAurigaBannerViewButton::setUnselectedTextColor(std::shared_ptr<PWColor> color)
{
    if (color == unselectedTextColor_)
        return;
    unselectedTextColor_ = std::move(color);
    setNeedsLayout();
}

void HTAurigaBannerViewButton::setSelectedTextColor(std::shared_ptr<PWColor> color)
{
    if (color == selectedTextColor_)
        return;
    selectedTextColor_ = std::move(color);
    setNeedsLayout();
}

void HTAurigaBannerViewButton::setUnselectedImage(std::shared_ptr<PWImage> image)
{
    if (image == unselectedImage_)
        return;
    unselectedImage_ = std::move(image);
    setNeedsLayout();
}

void HTAurigaBannerViewButton::setSelectedImage(std::shared_ptr<PWImage> image)
{
    if (image == selectedImage_)
        return;
    selectedImage_ = std::move(image);
    setNeedsLayout();
}

std::shared_ptr<PWColor> HTAurigaBannerViewButton::highlightColor() const { return highlightView_->backgroundColor(); }

// The highlight view's background is the only store for this colour, so no layout is needed.
void HTAurigaBannerViewButton::setHighlightColor(const std::shared_ptr<PWColor>& color) { highlightView_->setBackgroundColor(color); }

void HTAurigaBannerViewButton::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    // The base state changes before layout is requested, because layoutSubviews reads isSelected()
    // to choose colours, image and highlight.
    PWControl::setSelected(selected);
    setNeedsLayout();
}

void HTAurigaBannerViewButton::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    if (isSelected()) {
        highlightView_->setFrame(bounds);
        // Index 0 keeps the highlight behind the text or image.
        insertSubviewAtIndex(highlightView_, 0);
    } else {
        highlightView_->removeFromSuperview();
    }
    if (textLabel_) {
        if (imageView_)
            imageView_->removeFromSuperview();
        textLabel_->setTextColor(isSelected() ? selectedTextColor_ : unselectedTextColor_);
        // The text sits in the middle of the button's height.
        const double textHeight = std::min(bounds.size.height, textLabel_->sizeThatFits(bounds.size).height);
        // The label spans the full width, and its height is capped at the button's. In a button 30
        // high, text 17 high starts at round(6.5) = 7.
        textLabel_->setFrame(FNRect::make(0, std::round((bounds.size.height - textHeight) / 2), bounds.size.width, textHeight));
        addSubview(textLabel_);
        return;
    }
    // Both images are required; with only one set, no image is shown.
    if (unselectedImage_ && selectedImage_) {
        if (!imageView_)
            imageView_ = std::make_shared<PWImageView>(unselectedImage_);
        imageView_->setImage(isSelected() ? selectedImage_ : unselectedImage_);
        const FNSize size = imageView_->image()->size();
        // A mirror left from an earlier pass is cleared first, so the frame is set on an unflipped
        // view and the flip is decided afresh below.
        imageView_->setTransform(FNAffineTransform::identity());
        imageView_->setFrame(FNRect::make(std::round((bounds.size.width - size.width) / 2), std::round((bounds.size.height - size.height) / 2),
                                          size.width, size.height));
        // The image (the chevron) points the way the text reads.
        if (PWApplication::userInterfaceLayoutDirectionIsRightToLeft())
            imageView_->setTransform(FNAffineTransform::scale(-1, 1));
        addSubview(imageView_);
        return;
    }
    if (imageView_)
        imageView_->removeFromSuperview();
}
