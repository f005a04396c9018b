#include "homescreen/HTIconView.h"

#include "animations/HTIconImageCrossfadeView.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "homescreen/icons/HTIconImageView.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWScreen.h"

#include <array>
#include <mutex>
#include <optional>

FNSize HTIconView::defaultIconImageSize()
{
    return HTIconImageSizeForFormat(kHTIconImageFormatHomeScreen);
}

FNSize HTIconView::defaultIconViewSize()
{
    const FNSize image = defaultIconImageSize();
    return {image.width, image.height + kLabelHeight};
}

FNPoint HTIconView::defaultIconImageCenter()
{
    const FNSize image = defaultIconImageSize();
    return {image.width / 2, image.height / 2};
}

bool HTIconView::canReceiveGrabbedIcon(const std::shared_ptr<HTIconView>& grabbed) const
{
    const bool grabbedIsFolder = grabbed && std::dynamic_pointer_cast<HTFolderIcon>(grabbed->icon());
    const bool isFolder = std::dynamic_pointer_cast<HTFolderIcon>(icon_) != nullptr;
    if (grabbedIsFolder || (isInDock() && !isFolder))
        return false;
    return icon_ && icon_->canReceiveGrabbedIcon();
}

FNSize HTIconView::maxLabelSize()
{
    return {defaultIconImageSize().width + 27, HTDeviceIsTablet() ? 22.0 : 19.0};
}

double HTIconView::labelAccessoryViewRightMargin()
{
    const double referenceHeight = PWScreen::mainScreen()->_referenceBounds().size.height;
    if (HTDeviceIsTablet() || referenceHeight > 568)
        return 4.5;
    return PWScreen::mainScreen()->scale() > 1 ? 0 : 4.0;
}

HTIconView::HTIconView(std::shared_ptr<HTIcon> icon)
    : PWView(FNRect{{0, 0}, defaultIconViewSize()}), icon_(std::move(icon)),
      imageView_(std::make_shared<HTIconImageView>(FNRect{{0, 0}, defaultIconImageSize()})),
      labelView_(std::make_shared<PWView>(
          FNRect::make(0, defaultIconImageSize().height, defaultIconImageSize().width, kLabelHeight))),
      accessoryView_(std::make_shared<PWView>(FNRect::make(defaultIconImageSize().width - 12, -6, 18, 18)))
{
    // Its parts join at the first layout pass after it joins a list.
    setNeedsLayout();
}

void HTIconView::layoutSubviews()
{
    if (!imageView_->superview() && !crossfadeView_)
        addSubview(imageView_);
    if (imageView_->icon() != icon_ || imageView_->location() != location_)
        imageView_->setIconLocationAnimated(icon_, location_, false);
    if (!labelView_->superview()) {
        addSubview(labelView_);
        addSubview(accessoryView_);
    }
    if (crossfadeView_) {
        crossfadeView_->setFrame(FNRect{{0, 0}, defaultIconImageSize()});
        crossfadeView_->layoutIfNeeded();
    }
}

void HTIconView::setIconLabelAlpha(double alpha)
{
    labelAlpha_ = alpha;
    labelView_->setAlpha(alpha);
}

void HTIconView::setIconImageAlpha(double alpha)
{
    imageAlpha_ = alpha;
    (crossfadeView_ ? static_cast<PWView*>(crossfadeView_.get()) : imageView_.get())->setAlpha(alpha);
}

FNSize HTIconView::iconImageVisibleSize() const
{
    return imageView_ ? imageView_->visibleBounds().size : FNSize{};
}

FNPoint HTIconView::iconImageCenter() const
{
    if (crossfadeView_)
        return crossfadeView_->center();
    if (imageView_->superview().get() == this)
        return imageView_->center();
    const FNSize size = defaultIconImageSize();
    return {size.width / 2, size.height / 2};
}

void HTIconView::prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(const std::shared_ptr<PWView>& view,
                                                                                    bool maskCorners,
                                                                                    bool trueCrossfade,
                                                                                    FNPoint anchorPoint)
{
    cleanupAfterImageCrossfade();
    layoutIfNeeded();
    crossfadeView_ = std::make_shared<HTIconImageCrossfadeView>(imageView_, view);
    imageView_->removeFromSuperview();
    insertSubviewAtIndex(crossfadeView_, 0);
    crossfadeView_->setMasksCorners(maskCorners);
    crossfadeView_->setPerformsTrueCrossfade(trueCrossfade);
    crossfadeView_->prepareGeometry();
    setNeedsLayout();
    layoutIfNeeded();
    crossfadeView_->setStretchAnchorPoint(anchorPoint);
    allowsJitter_ = false;
}

void HTIconView::prepareToCrossfadeImageWithViewMaskCornersTrueCrossfade(const std::shared_ptr<PWView>& view,
                                                                         bool maskCorners, bool trueCrossfade)
{
    prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(view, maskCorners, trueCrossfade, {0.5, 0.5});
}

void HTIconView::setImageCrossfadeFadeFraction(double fraction)
{
    if (!crossfadeView_)
        return;
    if (HTPlatformController::sharedInstance()->isSingleCoreDevice())
        crossfadeView_->setMasksCorners(false);
    crossfadeView_->setFadeFraction(fraction);
    accessoryView_->setAlpha(1 - fraction);
    labelView_->setAlpha(1 - fraction);
}

void HTIconView::setImageCrossfadeMorphFractionTotalScale(double fraction, double totalScale)
{
    if (!crossfadeView_)
        return;
    crossfadeView_->setMorphFractionTotalScale(fraction, totalScale);
    setNeedsLayout();
    layoutIfNeeded();
}

void HTIconView::cleanupAfterImageCrossfade()
{
    if (!crossfadeView_)
        return;
    crossfadeView_->setFadeFraction(0);
    crossfadeView_->setMorphFractionTotalScale(0, 1);
    crossfadeView_->cleanup();
    crossfadeView_->crossfadeView()->removeFromSuperview();
    crossfadeView_->removeFromSuperview();
    crossfadeView_.reset();
    imageView_->removeFromSuperview();
    imageView_->setFrame(FNRect{{0, 0}, defaultIconImageSize()});
    insertSubviewAtIndex(imageView_, 0);
    labelView_->setAlpha(labelAlpha_);
    accessoryView_->setAlpha(1);
    allowsJitter_ = true;
}
