#include "toolkit/_PWLegibilityView.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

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

void _PWLegibilityView::update()
{
    if (!shadowGiven_)
        shadowImage_ = image_ ? image_->_imageForLegibilitySettingsStrength(settings_, strength_) : nullptr;
    shadowView_->setImage(shadowImage_);
    imageView_->setImage(image_ && imageColor_ ? image_->_flatImageWithColor(imageColor_) : image_);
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
