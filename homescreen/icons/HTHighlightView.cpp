/*
 * Draws a translucent white horizontal band as a small cached picture and shows it in an image
 * view that fills the highlight view. The picture depends on height, alpha and screen scale but
 * not on the frame, so layout only resizes the image view and never redraws.
 */
#include "homescreen/icons/HTHighlightView.h"

#include "compositing/GXContext.h"
#include "core/HTCommon.h"
#include "foundation/FNFormat.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

#include <algorithm>
#include <cmath>

HTHighlightView::HTHighlightView(const FNRect& frame, float highlightAlpha, float highlightHeight)
    : PWView(frame), highlightAlpha_(std::clamp(highlightAlpha, 0.0f, 1.0f)), highlightHeight_(highlightHeight)
{
    // Uses the members, not the parameters, so the cache key and the fill both get the clamped
    // alpha.
    highlight_ = std::make_shared<PWImageView>(_highlightImageWithHeightAlpha(highlightHeight_, highlightAlpha_));
    highlight_->setFrame(bounds());
}

std::shared_ptr<HTHighlightView> HTHighlightView::withFrameHighlightAlphaHighlightHeight(const FNRect& frame,
                                                                                         float highlightAlpha,
                                                                                         float highlightHeight)
{
    auto view = std::make_shared<HTHighlightView>(frame, highlightAlpha, highlightHeight);
    // The constructor creates the image view without attaching it; a view built without this
    // factory has no highlight in its hierarchy.
    view->addSubview(view->highlight_);
    return view;
}

std::shared_ptr<PWImage> HTHighlightView::_highlightImageWithHeightAlpha(float height, float alpha)
{
    const double scale = HTScreenScale() > 0 ? HTScreenScale() : 1;
    // Alphas that agree to two decimals and heights that agree to one share a cache entry.
    const std::string key = FNFormat("highlight-%.2fa-%.1fh", alpha, height);
    auto data = HTFMappedImageCache::persistentCache()->imageDataForKeyGeneratingIfNecessary(
        key, [&]() -> std::optional<FNData> {
            // Scale 1, so one pixel column per point of screen scale and the band spans whole rows.
            const int width = std::max(1, static_cast<int>(std::lround(scale)));
            // The extra two points leave a clear margin of one point above and below the band:
            // height 1 at scale 2 gives 6 rows, with rows 2 and 3 filled.
            const int rows = std::max(1, static_cast<int>(std::lround((height + 2) * scale)));
            GXContext context(FNSize{static_cast<double>(width), static_cast<double>(rows)}, 1);
            context.fillRect(FNRect::make(0, scale, width, scale * height), GXColor{1, 1, 1, alpha});
            return context.image()->pngData();
        });
    // With no data or an undecodable bitmap the result is null, and the constructor passes that on
    // to the image view.
    if (!data)
        return nullptr;
    auto bitmap = GXImage::imageWithData(*data, 1);
    return bitmap ? PWImage::imageWithBitmap(bitmap) : nullptr;
}

void HTHighlightView::layoutSubviews()
{
    highlight_->setFrame(bounds());
}
