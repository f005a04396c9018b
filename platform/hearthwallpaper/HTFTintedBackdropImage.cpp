#include "hearthwallpaper/HTFTintedBackdropImage.h"

#include "compositing/GXImage.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <malloc.h>

namespace {

constexpr double kVisibleAlpha = 1.1920929e-7;

} // namespace

HTFTintedBackdropImage::HTFTintedBackdropImage(const std::shared_ptr<GXImage>& picture,
                                               const HTFBackdropOutputSettings& settings)
    : picture_(picture), settings_(settings)
{
}

HTFTintedBackdropImage::~HTFTintedBackdropImage() = default;

std::shared_ptr<HTFTintedBackdropImage> HTFTintedBackdropImage::imageOfPictureWithSettings(
    const std::shared_ptr<GXImage>& picture, const HTFBackdropOutputSettings& settings)
{
    if (!picture || !settings.blurs)
        return nullptr;
    auto result = std::make_shared<HTFTintedBackdropImage>(picture, settings);
    auto blur = result->blur();
    const int width = blur->pixelWidth();
    const int height = blur->pixelHeight();
    result->image_ = GXImage::imageWithMappedStorage(width, height, blur->scale());
    if (!result->image_)
        return nullptr;
    result->painted_.assign(std::size_t(height), false);
    return result;
}

std::shared_ptr<GXImage> HTFTintedBackdropImage::blur()
{
    if (blur_)
        return blur_;
    blur_ = picture_->blurredImage(settings_.blurRadius, settings_.saturationDeltaFactor);
    const std::weak_ptr<HTFTintedBackdropImage> weak =
        std::static_pointer_cast<HTFTintedBackdropImage>(shared_from_this());
    FNQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self || !self->blur_)
            return;
        self->blur_.reset();
        // A full-screen picture freed inside the heap would otherwise stay resident.
        malloc_trim(0);
    });
    return blur_;
}

void HTFTintedBackdropImage::paintRowsInUnitRect(const FNRect& unitRect)
{
    const int height = image_->pixelHeight();
    const double top = std::floor(unitRect.minY() * height) - kPaintedMarginRows;
    const double bottom = std::ceil(unitRect.maxY() * height) + kPaintedMarginRows;
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return;
    const int first = int(std::clamp(top, 0.0, double(height)));
    const int end = int(std::clamp(bottom, 0.0, double(height)));
    int row = first;
    while (row < end) {
        if (painted_[std::size_t(row)]) {
            ++row;
            continue;
        }
        int runEnd = row;
        while (runEnd < end && !painted_[std::size_t(runEnd)])
            ++runEnd;
        paintBlurRows(*blur(), *image_, settings_, true, row, runEnd);
        std::fill(painted_.begin() + row, painted_.begin() + runEnd, true);
        row = runEnd;
    }
}

int HTFTintedBackdropImage::paintedRowCount() const
{
    return int(std::count(painted_.begin(), painted_.end(), true));
}

void HTFTintedBackdropImage::paintBlurRows(const GXImage& blur, GXImage& image,
                                           const HTFBackdropOutputSettings& settings, bool tinted, int first, int end)
{
    cairo_surface_t* source = blur._surface();
    cairo_surface_t* target = image._surface();
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int width = image.pixelWidth();
    std::memcpy(cairo_image_surface_get_data(target) + std::size_t(first) * std::size_t(stride),
                cairo_image_surface_get_data(source) + std::size_t(first) * std::size_t(stride),
                std::size_t(end - first) * std::size_t(stride));
    cairo_surface_mark_dirty_rectangle(target, 0, first, width, end - first);
    if (!tinted)
        return;
    // The same fills as tinting the whole picture, over these rows only: each pixel's result
    // depends on that pixel alone.
    cairo_t* cr = cairo_create(target);
    auto fill = [&](double red, double green, double blue, double alpha) {
        cairo_set_source_rgba(cr, red, green, blue, alpha);
        cairo_rectangle(cr, 0, first, width, end - first);
        cairo_fill(cr);
    };
    if (settings.grayscaleTintAlpha > kVisibleAlpha)
        fill(settings.grayscaleTintLevel, settings.grayscaleTintLevel, settings.grayscaleTintLevel,
             settings.grayscaleTintAlpha);
    if (settings.colorTint && settings.colorTintAlpha > kVisibleAlpha)
        fill(settings.colorTint->red, settings.colorTint->green, settings.colorTint->blue, settings.colorTintAlpha);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}
