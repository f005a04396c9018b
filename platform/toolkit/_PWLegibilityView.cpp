#include "toolkit/_PWLegibilityView.h"

#include "compositing/GXImage.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"

_PWLegibilityView::_PWLegibilityView(std::shared_ptr<_PWLegibilitySettings> settings, double strength,
                                     std::shared_ptr<PWImage> image)
    : settings_(std::move(settings)), strength_(strength), image_(std::move(image)),
      shadowView_(std::make_shared<PWImageView>()), imageView_(std::make_shared<PWImageView>())
{
    update();
}

void _PWLegibilityView::setStrength(double strength)
{
    strength_ = strength;
    update();
}

void _PWLegibilityView::setImage(std::shared_ptr<PWImage> image)
{
    image_ = std::move(image);
    shadowGiven_ = false;
    update();
}

void _PWLegibilityView::setImageShadowImage(std::shared_ptr<PWImage> image, std::shared_ptr<PWImage> shadowImage)
{
    image_ = std::move(image);
    shadowImage_ = std::move(shadowImage);
    shadowGiven_ = shadowImage_ != nullptr;
    shadowMade_.reset();
    update();
}

void _PWLegibilityView::setHidesImage(bool hides)
{
    hidesImage_ = hides;
    update();
}

void _PWLegibilityView::setImageColor(std::shared_ptr<PWColor> color)
{
    if (color == imageColor_ || (color && imageColor_ && color->isEqual(imageColor_.get())))
        return;
    imageColor_ = std::move(color);
    update();
}

void _PWLegibilityView::updateForChangedSettings(std::shared_ptr<_PWLegibilitySettings> settings)
{
    settings_ = std::move(settings);
    update();
}

// The image, or its shape in the image colour: its pixels, wherever they live (its own bitmap or a
// shared pool), are flattened; an image with no pixels to read is shown as it is.
std::shared_ptr<PWImage> _PWLegibilityView::_imageToShow() const
{
    if (!image_ || !imageColor_)
        return image_;
    const auto paint = PWColorToGXColor(imageColor_);
    const auto pixels = PWImageDisplayBitmap(image_);
    if (!paint || !pixels)
        return image_;
    return PWImage::imageWithBitmap(pixels->flatImageWithColor(*paint));
}

void _PWLegibilityView::update()
{
    // A shadow made here is made again only when what it is made from changed, not for a colour or
    // for hiding the image: blurring is the dear part of a label.
    if (!shadowGiven_ && (!shadowMade_ || shadowMade_->image != image_ || shadowMade_->settings != settings_ ||
                          shadowMade_->strength != strength_)) {
        shadowImage_ = image_ ? image_->_imageForLegibilitySettingsStrength(settings_, strength_) : nullptr;
        shadowMade_ = MadeShadow{image_, settings_, strength_};
    }
    shadowView_->setImage(shadowImage_);
    imageView_->setImage(_imageToShow());
    imageView_->setHidden(hidesImage_);
    // The views join the tree once this view is shared.
    if (weak_from_this().lock() && !shadowView_->superview()) {
        addSubview(shadowView_);
        addSubview(imageView_);
    }
    setNeedsLayout();
}

void _PWLegibilityView::layoutSubviews()
{
    if (!shadowView_->superview()) {
        addSubview(shadowView_);
        addSubview(imageView_);
    }
    const FNRect fill{{0, 0}, bounds().size};
    shadowView_->setFrame(fill);
    imageView_->setFrame(fill);
}

FNSize _PWLegibilityView::sizeThatFits(FNSize size) const
{
    return image_ ? image_->size() : size;
}
