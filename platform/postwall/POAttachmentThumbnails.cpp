/*
 * Turns the picture of a bulletin's attachment into thumbnails and lets the observer's delegate
 * compose the pictures to show from them. The check before delivery and the request on the main
 * queue both end in the same composing step. That step asks the delegate for size constraints by
 * key, works out a thumbnail for each, hands it back to the delegate and stores the answers on the
 * bulletin under this observer. The bulletin later finds them by the same key and observer.
 */
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POThumbnailSizeConstraints.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <cmath>

// Clamps the picture's width-to-height ratio, then fits a size to it. With type 4, a side of 60
// and a largest ratio of 2, a 400 by 100 picture has ratio 4, clamped to 2, and gives 60 by 30.
FNSize POThumbnailSizeForImageSizeConstraints(FNSize imageSize, const POThumbnailSizeConstraints& constraints)
{
    if (imageSize.width <= 0 || imageSize.height <= 0)
        return {0, 0};
    double aspect = imageSize.width / imageSize.height;
    // A limit of zero or less does not apply. The upper limit comes last, so it wins if the two
    // cross.
    if (constraints.minAspectRatio > 0)
        aspect = std::max(aspect, constraints.minAspectRatio);
    if (constraints.maxAspectRatio > 0)
        aspect = std::min(aspect, constraints.maxAspectRatio);
    switch (constraints.constraintType) {
    case 1:
        return {std::round(constraints.fixedHeight * aspect), constraints.fixedHeight};
    case 2:
        return {constraints.fixedWidth, constraints.fixedHeight};
    // The longer side takes the fixed dimension and the shorter one follows from the ratio.
    case 4: {
        const double side = constraints.fixedDimension;
        return aspect >= 1 ? FNSize{side, std::round(side / aspect)} : FNSize{std::round(side * aspect), side};
    }
    default:
        return {0, 0};
    }
}

FNData POThumbnailDataForImageDataConstraints(const FNData& imageData, const POThumbnailSizeConstraints& constraints)
{
    auto image = GXImage::imageWithData(imageData, 1);
    if (!image)
        return {};
    const FNSize size = POThumbnailSizeForImageSizeConstraints(image->size(), constraints);
    // Rounding can bring a side to 0: a 1000 by 1 picture fitted to a side of 40 gets a height of
    // round(0.04).
    if (size.width < 1 || size.height < 1)
        return {};
    GXContext context(size, constraints.thumbnailScale > 0 ? constraints.thumbnailScale : 1);
    const FNSize source = image->size();
    // The larger factor fills the whole thumbnail and the overflow is cut equally at both ends.
    // For 400 by 100 into 60 by 30 the factors are 0.15 and 0.3, so it is drawn 120 by 30 from x =
    // -30.
    const double factor = std::max(size.width / source.width, size.height / source.height);
    const FNSize drawn{source.width * factor, source.height * factor};
    context.drawImage(*image, FNRect::make((size.width - drawn.width) / 2, (size.height - drawn.height) / 2, drawn.width, drawn.height));
    return context.image()->pngData();
}

void POObserver::_composeAttachmentImagesForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    auto delegate = this->delegate();
    if (!delegate || !bulletin)
        return;
    const bool images = delegate->observerShouldFetchAttachmentImageBeforeBulletinDelivery(*this);
    const bool sizes = delegate->observerShouldFetchAttachmentSizeBeforeBulletinDelivery(*this);
    // When the delegate wants neither, pictures composed earlier stay on the bulletin.
    if (images || sizes)
        _composeAttachmentForBulletinImagesSizes(bulletin, images, sizes);
}

void POObserver::getAttachmentImageForBulletinWithCompletion(const std::shared_ptr<POBulletin>& bulletin,
                                                             const std::function<void()>& completion)
{
    std::weak_ptr<POObserver> weakSelf = std::static_pointer_cast<POObserver>(shared_from_this());
    // The completion runs even when the observer is gone or invalidated, so a caller waiting for
    // it is not left hanging.
    FNQueue::main()->async([weakSelf, bulletin, completion] {
        if (auto self = weakSelf.lock(); self && bulletin && !self->invalidated_)
            self->_composeAttachmentForBulletinImagesSizes(bulletin, true, true);
        if (completion)
            completion();
    });
}

void POObserver::_composeAttachmentForBulletinImagesSizes(const std::shared_ptr<POBulletin>& bulletin, bool images, bool sizes)
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The bulletin must not be null here; both callers check it first.
    const int type = bulletin->primaryAttachmentType();
    std::map<std::string, std::shared_ptr<FNObject>> composedImages;
    std::map<std::string, FNSize> composedSizes;
    if (type != 0 && !bulletin->attachmentImageData().empty()) {
        auto constraintsByKey = delegate->observerMultipleThumbnailSizeConstraintsForAttachmentType(*this, type);
        if (constraintsByKey.empty())
            if (auto one = delegate->observerThumbnailSizeConstraintsForAttachmentType(*this, type))
                constraintsByKey.emplace("", *one);
        // A picture that does not decode shows none, at no size.
        auto picture = constraintsByKey.empty() ? nullptr : GXImage::imageWithData(bulletin->attachmentImageData(), 1);
        if (!constraintsByKey.empty() && !picture) {
            FNLog("Bulletin %@: the picture of its attachment does not decode; it shows none", bulletin->bulletinID());
            // Clearing the map keeps the loop from using the null picture, yet still lets the
            // store at the end replace older results.
            constraintsByKey.clear();
        }
        for (const auto& entry : constraintsByKey) {
            if (sizes) {
                const FNSize thumbnail = POThumbnailSizeForImageSizeConstraints(picture->size(), entry.second);
                const FNSize size = delegate->observerComposedAttachmentSizeForTypeThumbnailWidthHeightKey(
                    *this, type, thumbnail.width, thumbnail.height, entry.first);
                // A size is kept even if no image follows for its key.
                if (size.width > 0 && size.height > 0)
                    composedSizes.emplace(entry.first, size);
            }
            if (!images)
                continue;
            const FNData thumbnail = POThumbnailDataForImageDataConstraints(bulletin->attachmentImageData(), entry.second);
            if (thumbnail.empty())
                continue;
            if (auto composed = delegate->observerComposedAttachmentImageForTypeThumbnailDataKey(*this, type, thumbnail, entry.first))
                composedImages.emplace(entry.first, std::move(composed));
        }
    }
    // Reached with empty maps too, which removes what this observer had composed before.
    bulletin->_setComposedAttachmentImagesForObserver(std::move(composedImages), *this, std::move(composedSizes));
}
