#include "toolkit/PWButton.h"

#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

std::shared_ptr<PWImage> PWButton::imageForState(unsigned state) const
{
    const auto found = images_.find(state);
    if (found != images_.end())
        return found->second;
    const auto normal = images_.find(PWControlStateNormal);
    return normal != images_.end() ? normal->second : nullptr;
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
    if (imageView_)
        imageView_->setImage(currentImage());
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
}

FNSize PWButton::sizeThatFits(FNSize size) const
{
    auto image = currentImage();
    return image ? image->size() : size;
}
