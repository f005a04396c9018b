/*
 * Prepares a picture for an alert in two stages. Setting the image shrinks it, rejects it if too
 * much would be cut off, and builds the framed view; just before showing, the alert decides from
 * orientation, title length and button count whether that view is installed.
 */
#include "alerts/HTImageAlertView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "core/Hearth.h"
#include "core/HTImageHelpers.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

#include <cmath>

HTBevelView::HTBevelView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    drawRect();
}

void HTBevelView::drawRect()
{
    const FNSize size = bounds().size;
    if (size.width <= 0 || size.height <= 0)
        return;
    GXContext context(size, 2);
    // Each fill covers part of the one before. The blue leaves the bottom point of faint white
    // showing, and the white mat leaves one point of blue on every side.
    context.fillRect(FNRect::make(0, 0, size.width, size.height), {1, 1, 1, 0.15});
    context.fillRect(FNRect::make(0, 0, size.width, size.height - 1), {16 / 255.0, 28 / 255.0, 60 / 255.0, 1});
    context.fillRect(FNRect::make(1, 1, size.width - 2, size.height - 3), {1, 1, 1, 1});
    layer()->setContents(context.image());
}

// Sizes within both limits stay whole, and a zero size reaches no division. A wide, low picture is
// cropped: 300 by 100 becomes 186 by 100 and loses 114/300, or 0.38.
HTImageAlertView::ImageFit HTImageAlertView::fitForImageSize(FNSize size)
{
    const double w = size.width, h = size.height;
    ImageFit fit;
    if (h <= kMaximumImageHeight) {
        if (w > kMaximumImageWidth) {
            fit.target = {kMaximumImageWidth, h};
            fit.lostFraction = (w - kMaximumImageWidth) / w;
        } else {
            fit.target = {w, h};
        }
    } else if (w <= kNarrowImageWidth) {
        fit.target = {w, kMaximumImageHeight};
        fit.lostFraction = (h - kMaximumImageHeight) / h;
    } else {
        const double ratio = w / h;
        // Between these ratios, scaling to height 124 gives a width from about 82.67 to 186, so
        // nothing is cut: 200 by 160 becomes 155 by 124. A wider 400 by 200 scales to 248 by 124
        // and loses 62/248, or 0.25.
        if (ratio >= 2.0 / 3.0 && ratio <= 1.5) {
            fit.target = {w * kMaximumImageHeight / h, kMaximumImageHeight};
        } else if (ratio > 1.5) {
            const double scaledWidth = w * kMaximumImageHeight / h;
            fit.target = {kMaximumImageWidth, kMaximumImageHeight};
            fit.lostFraction = (scaledWidth - kMaximumImageWidth) / scaledWidth;
        } else {
            const double scaledHeight = h * kNarrowImageWidth / w;
            fit.target = {kNarrowImageWidth, kMaximumImageHeight};
            fit.lostFraction = (scaledHeight - kMaximumImageHeight) / scaledHeight;
        }
    }
    fit.target = {std::floor(fit.target.width), std::floor(fit.target.height)};
    return fit;
}

void HTImageAlertView::setImage(const std::shared_ptr<PWImage>& image)
{
    // The old picture is cleared first, so every early return below leaves the alert without one.
    setAccessoryView(nullptr);
    imageView_ = nullptr;
    bevelView_ = nullptr;
    showingImage_ = false;
    if (!image)
        return;
    std::shared_ptr<PWImage> shown = image;
    if (image->size().width > kMaximumImageWidth || image->size().height > kMaximumImageHeight)
        shown = PWImage_htg_thumbnailFitToSize(*image, {kMaximumImageWidth, kMaximumImageHeight});
    if (!shown)
        return;
    const ImageFit fit = fitForImageSize(shown->size());
    if (fit.lostFraction >= 0.5)
        return;
    showingImage_ = true;
    imageView_ = std::make_shared<PWImageView>(shown);
    imageView_->setFrame(FNRect::make(1, 1, fit.target.width, fit.target.height));
    imageView_->setClipsToBounds(true);
    // Two points wider and three taller than the picture, which at offset 1, 1 exactly covers the
    // white mat.
    bevelView_ = std::make_shared<HTBevelView>(FNRect::make(0, 0, fit.target.width + 2, fit.target.height + 3));
    bevelView_->addSubview(imageView_);
}

void HTImageAlertView::willShow()
{
    if (showingImage_) {
        const int orientation = Hearth::sharedApplicationIfExists() ? Hearth::sharedApplicationIfExists()->activeInterfaceOrientation() : 1;
        const bool landscape = orientation == 3 || orientation == 4;
        setNumberOfLinesInTitle(3);
        // Measured after the title's limit is set to three lines. In portrait a short title leaves
        // the message 2 lines and a long one 1; in landscape a short title leaves 1, and a long
        // one leaves 2 because the picture is dropped.
        const bool longTitle = numberOfTitleLinesForWidth(panelWidth()) > 1;
        // A title of several lines takes a line from the message, so the picture keeps its room.
        setNumberOfLinesInMessage(landscape != longTitle ? 1 : 2);
        // More than two buttons, or a long title in landscape, leave no room for the picture.
        const bool hidden = numberOfButtons() > 2 || (landscape && longTitle);
        setAccessoryViewAboveMessage(true);
        setAccessoryView(hidden ? nullptr : bevelView_);
    }
    PWAlertView::willShow();
}
