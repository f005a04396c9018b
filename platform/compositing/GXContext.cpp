#include "compositing/GXContext.h"

#include "compositing/GXPixelRows.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The painter has no plus-darker operator: the group's pixels are summed onto the destination's
// by hand. In premultiplied terms each channel is max(0, a - (Da - D) - (Sa - S)), a the
// source-over alpha: the darkness of the two (how far each is from white) adds up, clamped at
// black, and a clear pixel of either side leaves the other as it is.
void sumDarkness(cairo_t* cairo, cairo_pattern_t* group, double opacity)
{
    cairo_surface_t* source = nullptr;
    cairo_surface_t* destination = cairo_get_group_target(cairo);
    if (cairo_pattern_get_surface(group, &source) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_get_type(destination) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_format(destination) != CAIRO_FORMAT_ARGB32) {
        cairo_save(cairo);
        cairo_set_source(cairo, group);
        cairo_set_operator(cairo, CAIRO_OPERATOR_DARKEN);
        cairo_paint_with_alpha(cairo, opacity);
        cairo_restore(cairo);
        return;
    }
    cairo_surface_flush(source);
    cairo_surface_flush(destination);
    // Both surfaces' pixels sit at their device offsets from the same device space.
    double sourceX, sourceY, destinationX, destinationY;
    cairo_surface_get_device_offset(source, &sourceX, &sourceY);
    cairo_surface_get_device_offset(destination, &destinationX, &destinationY);
    const int shiftX = int(std::lround(destinationX - sourceX));
    const int shiftY = int(std::lround(destinationY - sourceY));
    const int sourceWidth = cairo_image_surface_get_width(source), sourceHeight = cairo_image_surface_get_height(source);
    const int destinationWidth = cairo_image_surface_get_width(destination);
    const int destinationHeight = cairo_image_surface_get_height(destination);
    const int sourceStride = cairo_image_surface_get_stride(source);
    const int destinationStride = cairo_image_surface_get_stride(destination);
    const unsigned char* sourceData = cairo_image_surface_get_data(source);
    unsigned char* destinationData = cairo_image_surface_get_data(destination);
    const int scale = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    auto channel = [](std::uint32_t word, int shift) { return int((word >> shift) & 0xff); };
    for (int y = 0; y < sourceHeight; ++y) {
        const int to = y + shiftY;
        if (to < 0 || to >= destinationHeight)
            continue;
        const auto* sourceRow = reinterpret_cast<const std::uint32_t*>(sourceData + y * sourceStride);
        auto* destinationRow = reinterpret_cast<std::uint32_t*>(destinationData + to * destinationStride);
        for (int x = 0; x < sourceWidth; ++x) {
            const int toX = x + shiftX;
            if (toX < 0 || toX >= destinationWidth || sourceRow[x] == 0)
                continue;
            const std::uint32_t s = sourceRow[x], d = destinationRow[toX];
            const int sa = (channel(s, 24) * scale + 127) / 255, da = channel(d, 24);
            const int a = sa + da - (sa * da + 127) / 255;
            std::uint32_t result = std::uint32_t(a) << 24;
            for (int shift : {16, 8, 0}) {
                const int sc = (channel(s, shift) * scale + 127) / 255;
                result |= std::uint32_t(std::clamp(a - (da - channel(d, shift)) - (sa - sc), 0, a)) << shift;
            }
            destinationRow[toX] = result;
        }
    }
    cairo_surface_mark_dirty(destination);
}

// Clips to whole device pixels, the painter's matrix the identity.
void clipToDevicePixels(cairo_t* cairo, const std::vector<cairo_rectangle_t>& pixels)
{
    cairo_new_path(cairo);
    for (const cairo_rectangle_t& piece : pixels)
        cairo_rectangle(cairo, piece.x, piece.y, piece.width, piece.height);
    cairo_clip(cairo);
}

} // namespace

GXContext::GXContext(FNSize size, double scale, bool opaque)
    : size_(size), scale_(scale > 0 ? scale : 1), target_(GXImage::imageWithSize(size, scale_))
{
    cairo_ = cairo_create(target_->_surface());
    cairo_scale(cairo_, scale_, scale_);
    if (opaque)
        fill({0, 0, 0, 1}, GXBlendMode::Copy);
}

GXContext::GXContext(const std::shared_ptr<GXImage>& image)
    : size_(image->size()), scale_(image->scale()), target_(image->imageWithScale(image->scale()))
{
    cairo_ = cairo_create(target_->_surface());
    cairo_scale(cairo_, scale_, scale_);
}

GXContext::GXContext(const std::shared_ptr<GXImage>& image, InPlace)
    : size_(image->size()), scale_(image->scale()), target_(image), inPlace_(true)
{
    target_->_pixelsWillChange();
    cairo_surface_mark_dirty(target_->_surface());
    cairo_ = cairo_create(target_->_surface());
    cairo_scale(cairo_, scale_, scale_);
}

GXContext::GXContext(FNSize size, double scale, Covered)
    : size_(size), scale_(scale > 0 ? scale : 1), target_(GXImage::imageWithUnsetPixels(size, scale_))
{
    cairo_ = cairo_create(target_->_surface());
    cairo_scale(cairo_, scale_, scale_);
}

GXContext::~GXContext()
{
    writeHeldCopy();
    // Groups left open (a drawing that threw) go with their painters.
    while (!layers_.empty()) {
        CoveredLayer layer = layers_.back();
        layers_.pop_back();
        if (!layer.surface)
            continue;
        cairo_destroy(cairo_);
        cairo_surface_destroy(layer.surface);
        cairo_ = layer.outer;
    }
    if (!cairo_)
        return;
    cairo_destroy(cairo_);
    cairo_surface_flush(target_->_surface());
    // Whoever told these pixels apart while they were drawn in place saw them before the drawing ended.
    if (inPlace_)
        target_->_pixelsWillChange();
}

void GXContext::drawSummingDarkness(const std::function<void()>& draw)
{
    writeHeldCopy();
    cairo_push_group(cairo_);
    draw();
    cairo_pattern_t* group = cairo_pop_group(cairo_);
    sumDarkness(cairo_, group, 1);
    cairo_pattern_destroy(group);
}

void GXContext::setOperator(GXBlendMode mode)
{
    switch (mode) {
    case GXBlendMode::Normal:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_OVER);
        break;
    case GXBlendMode::Copy:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_SOURCE);
        break;
    case GXBlendMode::DestinationIn:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_DEST_IN);
        break;
    case GXBlendMode::SourceAtop:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_ATOP);
        break;
    case GXBlendMode::Overlay:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_OVERLAY);
        break;
    case GXBlendMode::ColorDodge:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_COLOR_DODGE);
        break;
    case GXBlendMode::ColorBurn:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_COLOR_BURN);
        break;
    case GXBlendMode::PlusDarker:
        // Summed by hand (sumDarkness); only a caller that forgot to lands here.
        cairo_set_operator(cairo_, CAIRO_OPERATOR_DARKEN);
        break;
    case GXBlendMode::PlusLighter:
        cairo_set_operator(cairo_, CAIRO_OPERATOR_ADD);
        break;
    }
}

namespace {

// Whether a device coordinate lies on a pixel's edge (to well within the painter's own precision).
bool onPixelEdge(double value)
{
    return std::fabs(value - std::round(value)) < 1e-6 && std::fabs(value) < 1e9;
}

// Pixel rows of an image surface, [x0, x1) by [y0, y1).
struct PixelBox {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    bool holds(const PixelBox& other) const { return x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1; }
};

std::uint32_t* rowOf(cairo_surface_t* surface, long row)
{
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface));
}

bool isImageOfWords(cairo_surface_t* surface)
{
    return cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && cairo_image_surface_get_data(surface);
}

// The clip's whole-pixel rectangles in the surface's pixels, each within it; false where the clip
// is not whole pixels.
bool clipBoxes(cairo_t* cairo, cairo_surface_t* surface, std::vector<PixelBox>& boxes)
{
    cairo_save(cairo);
    cairo_identity_matrix(cairo);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cairo);
    cairo_restore(cairo);
    const bool whole = clip->status == CAIRO_STATUS_SUCCESS;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    const long shiftX = std::lround(offsetX), shiftY = std::lround(offsetY);
    const long width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    for (int i = 0; whole && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        boxes.push_back({std::max(std::lround(r.x) + shiftX, 0L), std::max(std::lround(r.y) + shiftY, 0L),
                         std::min(std::lround(r.x + r.width) + shiftX, width), std::min(std::lround(r.y + r.height) + shiftY, height)});
    }
    cairo_rectangle_list_destroy(clip);
    return whole;
}

PixelBox intersection(const PixelBox& one, const PixelBox& other)
{
    return {std::max(one.x0, other.x0), std::max(one.y0, other.y0), std::min(one.x1, other.x1), std::min(one.y1, other.y1)};
}

} // namespace

namespace {

// Pictures copied and dimmed whole by a see-through colour (a wallpaper under a lock screen's
// dimming), kept from the frames before as the dimmed pixels, so that the same picture dimmed alike
// again is one copy. A dimming is kept only once it is seen twice running: one that changes each
// frame (a fade) keeps nothing.
class KeptDimmedCopies {
public:
    struct Dimmed {
        std::uint64_t stamp = 0;
        std::uint32_t color = 0;
        // The source's pixels dimmed: [x0, x1) by [y0, y1) of it.
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::vector<std::uint32_t> pixels;
        std::uint64_t used = 0;

        const std::uint32_t* rowOf(long row) const { return pixels.data() + std::size_t(row) * std::size_t(x1 - x0); }
        std::size_t rowBytes() const { return std::size_t(x1 - x0) * sizeof(std::uint32_t); }
        bool isOf(std::uint64_t otherStamp, std::uint32_t otherColor, long left, long top, long right, long bottom) const
        {
            return stamp == otherStamp && color == otherColor && x0 == left && y0 == top && x1 == right && y1 == bottom;
        }
    };

    template <typename Held>
    const Dimmed* find(const Held& held, std::uint32_t color)
    {
        if (held.sourceStamp == 0)
            return nullptr;
        for (Dimmed& kept : kept_)
            if (kept.isOf(held.sourceStamp, color, held.x0 + held.shiftX, held.y0 + held.shiftY, held.x1 + held.shiftX,
                          held.y1 + held.shiftY)) {
                kept.used = ++uses_;
                return &kept;
            }
        return nullptr;
    }

    // After the held copy was dimmed into the surface: kept when the same dimming was seen last.
    template <typename Held>
    void sawDimmed(const Held& held, std::uint32_t color, cairo_surface_t* surface)
    {
        const long width = held.x1 - held.x0, height = held.y1 - held.y0;
        if (held.sourceStamp == 0 || double(width) * double(height) < kLeastPixels)
            return;
        Dimmed seen{held.sourceStamp, color, held.x0 + held.shiftX, held.y0 + held.shiftY, held.x1 + held.shiftX,
                    held.y1 + held.shiftY, {}, 0};
        const bool again = last_.isOf(seen.stamp, seen.color, seen.x0, seen.y0, seen.x1, seen.y1);
        last_ = seen;
        if (!again)
            return;
        seen.pixels.resize(std::size_t(width) * std::size_t(height));
        for (long row = 0; row < height; ++row)
            std::memcpy(seen.pixels.data() + std::size_t(row) * std::size_t(width),
                        rowOf(surface, held.y0 + row) + held.x0, std::size_t(width) * sizeof(std::uint32_t));
        seen.used = ++uses_;
        if (kept_.size() >= kMostKept)
            kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                         [](const Dimmed& one, const Dimmed& other) { return one.used < other.used; }));
        kept_.push_back(std::move(seen));
    }

private:
    // Only screen-sized pictures gain from being kept; two: a lock screen's and a page over it.
    static constexpr double kLeastPixels = 256.0 * 256.0;
    static constexpr std::size_t kMostKept = 2;
    std::vector<Dimmed> kept_;
    Dimmed last_;
    std::uint64_t uses_ = 0;
};

KeptDimmedCopies& keptDimmedCopies()
{
    thread_local KeptDimmedCopies kept;
    return kept;
}

} // namespace

bool GXContext::blendColorOverWholePixels(const FNRect& rect, const GXColor& color)
{
    writeHeldScaledCopy();
    const double alpha = color.alpha * alpha_;
    // An opaque colour is stored as it stands and a clear one changes nothing: the painter is quick at both.
    if (!(alpha > 0 && alpha < 1) || !std::isfinite(color.red) || !std::isfinite(color.green) || !std::isfinite(color.blue))
        return false;
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0)
        return false;
    cairo_surface_t* surface = cairo_get_group_target(cairo_);
    if (!isImageOfWords(surface))
        return false;
    // The rectangle must fall on whole device pixels, so that it covers each of its pixels wholly.
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cairo_, &x0, &y0);
    cairo_user_to_device(cairo_, &x1, &y1);
    if (!onPixelEdge(x0) || !onPixelEdge(y0) || !onPixelEdge(x1) || !onPixelEdge(y1))
        return false;
    std::vector<PixelBox> boxes;
    if (!clipBoxes(cairo_, surface, boxes))
        return false;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    const PixelBox filled{std::lround(std::min(x0, x1) + offsetX), std::lround(std::min(y0, y1) + offsetY),
                          std::lround(std::max(x0, x1) + offsetX), std::lround(std::max(y0, y1) + offsetY)};
    const std::uint32_t word = GXPixelRows::premultipliedWord(color.red, color.green, color.blue, alpha);
    // A copy held back over pixels the colour covers is written with the colour blended in; the
    // colour's other pixels are blended where they lie. A colour over none of the copy's pixels
    // leaves it held.
    std::optional<HeldCopy> held;
    if (heldCopy_) {
        const PixelBox copied{heldCopy_->x0, heldCopy_->y0, heldCopy_->x1, heldCopy_->y1};
        const bool meets = heldCopy_->target == surface && std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& box) {
            return !intersection(intersection(box, filled), copied).isEmpty();
        });
        if (meets && boxes.size() == 1 && intersection(boxes.front(), filled).holds(copied)) {
            held = heldCopy_;
            heldCopy_.reset();
            cairo_surface_flush(held->source);
        } else if (meets) {
            writeHeldCopy();
        }
    }
    cairo_surface_flush(surface);
    // A copy dimmed as in a frame before is laid down as that frame's dimmed pixels.
    const auto* dimmed = held ? keptDimmedCopies().find(*held, word) : nullptr;
    // The clip's rectangles do not overlap, so each pixel is blended once.
    for (const PixelBox& box : boxes) {
        const PixelBox part = intersection(box, filled);
        for (long row = part.y0; !part.isEmpty() && row < part.y1; ++row) {
            std::uint32_t* words = rowOf(surface, row);
            if (!held || row < held->y0 || row >= held->y1) {
                GXPixelRows::blendColorOver(words + part.x0, words + part.x0, std::size_t(part.x1 - part.x0), word);
                continue;
            }
            const std::uint32_t* copied = rowOf(held->source, row + held->shiftY) + held->shiftX;
            GXPixelRows::blendColorOver(words + part.x0, words + part.x0, std::size_t(held->x0 - part.x0), word);
            if (dimmed)
                std::memcpy(words + held->x0, dimmed->rowOf(row - held->y0), dimmed->rowBytes());
            else
                GXPixelRows::blendColorOver(words + held->x0, copied + held->x0, std::size_t(held->x1 - held->x0), word);
            GXPixelRows::blendColorOver(words + held->x1, words + held->x1, std::size_t(part.x1 - held->x1), word);
        }
    }
    if (held && !dimmed)
        keptDimmedCopies().sawDimmed(*held, word, surface);
    cairo_surface_mark_dirty(surface);
    if (held) {
        cairo_surface_destroy(held->source);
        cairo_surface_destroy(held->target);
    }
    return true;
}

bool GXContext::holdCopy(const GXImage& image, const FNRect& unitRect, const FNRect& rect)
{
    // The picture's pixels are read when the copy is written, before anything else is drawn here:
    // a moment later than the painter would have read them, within the same drawing.
    if (image.paintsRowsWhenRead() || image.isAlphaOnly())
        return false;
    cairo_surface_t* source = image._paintedSurface();
    cairo_surface_t* surface = cairo_get_group_target(cairo_);
    if (!isImageOfWords(source) || !isImageOfWords(surface))
        return false;
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx <= 0 || matrix.yy <= 0)
        return false;
    // Pixel for pixel: the part's pixels land one on one on whole device pixels, all of them
    // inside the image (so none is padded out).
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cairo_, &x0, &y0);
    cairo_user_to_device(cairo_, &x1, &y1);
    const double partX = unitRect.minX() * image.pixelWidth(), partY = unitRect.minY() * image.pixelHeight();
    const double partWidth = unitRect.width() * image.pixelWidth(), partHeight = unitRect.height() * image.pixelHeight();
    if (!onPixelEdge(x0) || !onPixelEdge(y0) || !onPixelEdge(partX) || !onPixelEdge(partY) ||
        std::fabs(x1 - x0 - partWidth) > 1e-9 || std::fabs(y1 - y0 - partHeight) > 1e-9 || std::round(partX) < 0 ||
        std::round(partY) < 0 || std::round(partX + partWidth) > image.pixelWidth() ||
        std::round(partY + partHeight) > image.pixelHeight())
        return false;
    std::vector<PixelBox> boxes;
    if (!clipBoxes(cairo_, surface, boxes) || boxes.size() != 1)
        return false;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    const long left = std::lround(x0 + offsetX), top = std::lround(y0 + offsetY);
    const PixelBox written = intersection(boxes.front(), {left, top, std::lround(x1 + offsetX), std::lround(y1 + offsetY)});
    if (!written.isEmpty())
        heldCopy_ = HeldCopy{cairo_surface_reference(surface), cairo_surface_reference(source), written.x0, written.y0,
                             written.x1, written.y1, std::lround(partX) - left, std::lround(partY) - top, image.pixelStamp()};
    return true;
}

bool GXContext::copyScaledUp(cairo_surface_t* source, double sourceX, double sourceY)
{
    cairo_surface_t* surface = cairo_get_group_target(cairo_);
    if (!isImageOfWords(source) || !isImageOfWords(surface) || surface == source)
        return false;
    double offsetX = 0, offsetY = 0, sourceOffsetX = 0, sourceOffsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    cairo_surface_get_device_offset(source, &sourceOffsetX, &sourceOffsetY);
    cairo_surface_get_device_scale(source, &scaleX, &scaleY);
    if (offsetX != 0 || offsetY != 0 || sourceOffsetX != 0 || sourceOffsetY != 0 || scaleX != 1 || scaleY != 1)
        return false;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1)
        return false;
    // The device-to-picture map the painter samples through, read from the inverse it keeps.
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    cairo_device_to_user_distance(cairo_, &xx, &yx);
    cairo_device_to_user_distance(cairo_, &xy, &yy);
    cairo_device_to_user(cairo_, &x0, &y0);
    x0 -= sourceX;
    y0 -= sourceY;
    // Drawn larger on both axes, the painter samples bilinearly; every place it reaches must fit
    // its fixed point.
    constexpr double kReach = 8192;
    if (xy != 0 || yx != 0 || !(xx > 0 && xx < 1) || !(yy > 0 && yy < 1) || !(std::fabs(x0) < kReach) ||
        !(std::fabs(y0) < kReach) || cairo_image_surface_get_width(surface) > kReach ||
        cairo_image_surface_get_height(surface) > kReach || cairo_image_surface_get_width(source) > kReach ||
        cairo_image_surface_get_height(source) > kReach)
        return false;
    std::vector<PixelBox> boxes;
    if (!clipBoxes(cairo_, surface, boxes) || boxes.size() != 1 || boxes.front().isEmpty())
        return false;
    const PixelBox box = boxes.front();
    const GXPixelRows::ScaledSampling sampling = GXPixelRows::scaledSampling(xx, yy, x0, y0, box.x0, box.y0, box.x1, box.y1);
    heldScaledCopy_ = HeldScaledCopy{cairo_surface_reference(surface), cairo_surface_reference(source), box.x0, box.y0,
                                     box.x1, box.y1, sampling};
    // Onto a covered group the copy waits for the group's laying down.
    if (layers_.empty() || layers_.back().surface != surface || !layers_.back().pieces.empty())
        writeHeldScaledCopy();
    return true;
}

void GXContext::writeHeldScaledCopy() const
{
    if (!heldScaledCopy_)
        return;
    const HeldScaledCopy held = *heldScaledCopy_;
    heldScaledCopy_.reset();
    cairo_surface_flush(held.source);
    cairo_surface_flush(held.target);
    GXPixelRows::copyScaledBilinear(rowOf(held.target, 0), std::size_t(cairo_image_surface_get_stride(held.target)) / 4,
                                    held.x0, held.y0, held.x1, held.y1, rowOf(held.source, 0),
                                    std::size_t(cairo_image_surface_get_stride(held.source)) / 4,
                                    cairo_image_surface_get_width(held.source), cairo_image_surface_get_height(held.source),
                                    held.sampling);
    cairo_surface_mark_dirty_rectangle(held.target, int(held.x0), int(held.y0), int(held.x1 - held.x0), int(held.y1 - held.y0));
    cairo_surface_destroy(held.source);
    cairo_surface_destroy(held.target);
}

bool GXContext::layDownHeldScaledCopy(double opacity)
{
    if (!heldScaledCopy_ || heldCopy_ || layers_.empty() || layers_.back().surface != heldScaledCopy_->target ||
        !layers_.back().pieces.empty())
        return false;
    // The painter lays a see-through group down through a constant mask of the opacity's byte;
    // nearly opaque or nearly clear, it lays it down otherwise.
    const double alpha = opacity * alpha_;
    if (!(alpha > double(0x00ff) / 0xffff && alpha < double(0xff00) / 0xffff))
        return false;
    const HeldScaledCopy& held = *heldScaledCopy_;
    cairo_t* outer = layers_.back().outer;
    cairo_surface_t* beneath = cairo_get_group_target(outer);
    if (!isImageOfWords(beneath) || beneath == held.source)
        return false;
    // The group sits in the target's device space: a pixel of it is a whole number of pixels
    // from the target's.
    double groupX = 0, groupY = 0, beneathX = 0, beneathY = 0;
    cairo_surface_get_device_offset(held.target, &groupX, &groupY);
    cairo_surface_get_device_offset(beneath, &beneathX, &beneathY);
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(beneath, &scaleX, &scaleY);
    if (!onPixelEdge(beneathX - groupX) || !onPixelEdge(beneathY - groupY) || scaleX != 1 || scaleY != 1)
        return false;
    const long shiftX = std::lround(beneathX - groupX), shiftY = std::lround(beneathY - groupY);
    // Every pixel the group would be laid down over must be one the copy writes.
    std::vector<PixelBox> boxes;
    if (!clipBoxes(outer, beneath, boxes))
        return false;
    const PixelBox copied{held.x0 + shiftX, held.y0 + shiftY, held.x1 + shiftX, held.y1 + shiftY};
    const PixelBox group{shiftX, shiftY, cairo_image_surface_get_width(held.target) + shiftX,
                         cairo_image_surface_get_height(held.target) + shiftY};
    for (const PixelBox& box : boxes)
        if (const PixelBox part = intersection(box, group); !part.isEmpty() && !copied.holds(part))
            return false;
    const std::uint32_t byte = GXPixelRows::premultipliedWord(0, 0, 0, alpha) >> 24;
    cairo_surface_flush(held.source);
    cairo_surface_flush(beneath);
    for (const PixelBox& box : boxes) {
        const PixelBox part = intersection(box, copied);
        if (part.isEmpty())
            continue;
        GXPixelRows::ScaledSampling sampling = held.sampling;
        sampling.firstX += (part.x0 - copied.x0) * sampling.stepX;
        sampling.firstY += (part.y0 - copied.y0) * sampling.stepY;
        GXPixelRows::blendScaledBilinear(rowOf(beneath, 0), std::size_t(cairo_image_surface_get_stride(beneath)) / 4, part.x0,
                                         part.y0, part.x1, part.y1, rowOf(held.source, 0),
                                         std::size_t(cairo_image_surface_get_stride(held.source)) / 4,
                                         cairo_image_surface_get_width(held.source),
                                         cairo_image_surface_get_height(held.source), sampling, byte);
        cairo_surface_mark_dirty_rectangle(beneath, int(part.x0), int(part.y0), int(part.x1 - part.x0), int(part.y1 - part.y0));
    }
    cairo_surface_destroy(held.source);
    cairo_surface_destroy(held.target);
    heldScaledCopy_.reset();
    // The group closes unread.
    CoveredLayer layer = std::move(layers_.back());
    layers_.pop_back();
    cairo_destroy(cairo_);
    cairo_ = layer.outer;
    cairo_surface_destroy(layer.surface);
    return true;
}

void GXContext::writeHeldCopy() const
{
    writeHeldScaledCopy();
    if (!heldCopy_)
        return;
    const HeldCopy held = *heldCopy_;
    heldCopy_.reset();
    cairo_surface_flush(held.source);
    cairo_surface_flush(held.target);
    for (long row = held.y0; row < held.y1; ++row)
        std::memcpy(rowOf(held.target, row) + held.x0, rowOf(held.source, row + held.shiftY) + held.shiftX + held.x0,
                    std::size_t(held.x1 - held.x0) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty(held.target);
    cairo_surface_destroy(held.source);
    cairo_surface_destroy(held.target);
}

const std::shared_ptr<GXImage>& GXContext::target() const
{
    writeHeldCopy();
    return target_;
}

cairo_t* GXContext::_cairo() const
{
    writeHeldCopy();
    return cairo_;
}

void GXContext::fillRect(const FNRect& rect, const GXColor& color, GXBlendMode mode)
{
    if (mode == GXBlendMode::PlusDarker)
        return drawSummingDarkness([&] { fillRect(rect, color); });
    // A see-through colour over whole pixels is blended here in wide steps, as the painter would
    // blend it a pixel at a time (a screen-sized dimming).
    if (mode == GXBlendMode::Normal && blendColorOverWholePixels(rect, color))
        return;
    writeHeldCopy();
    cairo_save(cairo_);
    setOperator(mode);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void GXContext::drawImage(const GXImage& image, const FNRect& rect, GXBlendMode mode, double alpha)
{
    drawImagePart(image, FNRect::make(0, 0, 1, 1), rect, mode, alpha);
}

void GXContext::paintSampledRows(const GXImage& image, double partTop)
{
    double left, top, right, bottom;
    cairo_clip_extents(cairo_, &left, &top, &right, &bottom);
    if (right <= left || bottom <= top)
        return;
    // The filter reaches a few pixels past each sample, and as many pixels as one device pixel
    // covers when the picture is drawn smaller.
    double ax = 1, ay = 0, bx = 0, by = 1;
    cairo_device_to_user_distance(cairo_, &ax, &ay);
    cairo_device_to_user_distance(cairo_, &bx, &by);
    const double reach = 16 + 2 * std::ceil(std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)}));
    const int height = image.pixelHeight();
    // Padding repeats the edge rows for samples past the picture.
    const int first = int(std::clamp(std::floor(partTop + top - reach), 0.0, double(height - 1)));
    const int end = int(std::clamp(std::ceil(partTop + bottom + reach), double(first + 1), double(height)));
    image.paintRows(first, end);
}

bool GXContext::coversClipOpaquely(const GXImage& image, const FNRect& rect) const
{
    // Only straight, unturned placements, so that the rectangle holding the clip's bounds holds
    // every pixel of it whole; a picture painted as read is not looked at before it is drawn.
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || image.paintsRowsWhenRead() || image.isAlphaOnly())
        return false;
    const FNRect clip = clipBounds();
    constexpr double slack = 1e-9;
    if (clip.isEmpty() || rect.minX() > clip.minX() + slack || rect.minY() > clip.minY() + slack ||
        rect.maxX() < clip.maxX() - slack || rect.maxY() < clip.maxY() - slack)
        return false;
    return image.isOpaque() && clipsToWholePixels();
}

bool GXContext::clipToInkOf(const GXImage& image, const FNRect& unitRect, const FNRect& rect)
{
    // Only pictures whose pixels hold still (their ink is read once), under unturned placements.
    if (image.paintsRowsWhenRead() || image.pixelStamp() == 0 || image.isOpaque())
        return true;
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx == 0 || matrix.yy == 0)
        return true;
    const FNRect ink = image.inkPixelBounds();
    if (ink.isEmpty())
        return false;
    const double width = image.pixelWidth(), height = image.pixelHeight();
    // The area of the whole picture's pixels that holds ink, grown by what the filter reaches
    // past a pixel (a pixel each way, and the pixels one device pixel takes in when drawn smaller).
    const double sx = rect.width() / (unitRect.width() * width), sy = rect.height() / (unitRect.height() * height);
    const double reachX = 2 + 2 * std::ceil(1 / std::fabs(sx * matrix.xx));
    const double reachY = 2 + 2 * std::ceil(1 / std::fabs(sy * matrix.yy));
    const double left = ink.minX() - reachX, right = ink.maxX() + reachX;
    const double top = ink.minY() - reachY, bottom = ink.maxY() + reachY;
    // Not worth another clip where the ink takes most of the picture.
    const double kept = (std::min(right, width) - std::max(left, 0.0)) * (std::min(bottom, height) - std::max(top, 0.0));
    if (!std::isfinite(kept) || kept > 0.8 * width * height)
        return true;
    double x0 = rect.minX() + (left - unitRect.minX() * width) * sx, y0 = rect.minY() + (top - unitRect.minY() * height) * sy;
    double x1 = rect.minX() + (right - unitRect.minX() * width) * sx, y1 = rect.minY() + (bottom - unitRect.minY() * height) * sy;
    cairo_user_to_device(cairo_, &x0, &y0);
    cairo_user_to_device(cairo_, &x1, &y1);
    cairo_identity_matrix(cairo_);
    // An edge of ink at the picture's edge is padded on past it: that side keeps the clip it had.
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cairo_, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const bool flipsX = matrix.xx * sx < 0, flipsY = matrix.yy * sy < 0;
    double fromX = std::floor(std::min(x0, x1) - 1), toX = std::ceil(std::max(x0, x1) + 1);
    double fromY = std::floor(std::min(y0, y1) - 1), toY = std::ceil(std::max(y0, y1) + 1);
    if (left <= 0)
        (flipsX ? toX : fromX) = flipsX ? std::ceil(clipRight) : std::floor(clipLeft);
    if (right >= width)
        (flipsX ? fromX : toX) = flipsX ? std::floor(clipLeft) : std::ceil(clipRight);
    if (top <= 0)
        (flipsY ? toY : fromY) = flipsY ? std::ceil(clipBottom) : std::floor(clipTop);
    if (bottom >= height)
        (flipsY ? fromY : toY) = flipsY ? std::floor(clipTop) : std::ceil(clipBottom);
    cairo_rectangle(cairo_, fromX, fromY, toX - fromX, toY - fromY);
    cairo_clip(cairo_);
    cairo_set_matrix(cairo_, &matrix);
    return true;
}

void GXContext::drawImagePart(const GXImage& image, const FNRect& unitRect, const FNRect& rect, GXBlendMode mode,
                              double alpha)
{
    if (rect.isEmpty() || unitRect.isEmpty())
        return;
    if (mode == GXBlendMode::PlusDarker)
        return drawSummingDarkness([&] { drawImagePart(image, unitRect, rect, GXBlendMode::Normal, alpha); });
    // Only the destination-in blend reads nothing but coverage; the others see the full colours.
    if (image.isAlphaOnly() && mode != GXBlendMode::DestinationIn) {
        drawImagePart(*image.imageWithScale(image.scale()), unitRect, rect, mode, alpha);
        return;
    }
    // An opaque picture over every pixel the clip lets through replaces them whatever they held,
    // so it is laid down as a copy (a wallpaper over a picture whose pixels were never cleared).
    if (mode == GXBlendMode::Normal && alpha * alpha_ >= 1 && coversClipOpaquely(image, rect))
        mode = GXBlendMode::Copy;
    if (mode == GXBlendMode::Copy && alpha * alpha_ >= 1) {
        writeHeldCopy();
        if (holdCopy(image, unitRect, rect))
            return;
    }
    cairo_save(cairo_);
    // Clear pixels laid over leave what lies there as it was: only where the picture's ink lands is drawn.
    if (mode == GXBlendMode::Normal && !clipToInkOf(image, unitRect, rect)) {
        cairo_restore(cairo_);
        return;
    }
    setOperator(mode);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo_);
    // A drawing the clip lets no pixel of through changes nothing, and leaves a copy held back held.
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(cairo_, &clipLeft, &clipTop, &clipRight, &clipBottom);
    if (!(clipRight > clipLeft && clipBottom > clipTop)) {
        cairo_restore(cairo_);
        return;
    }
    writeHeldCopy();
    const double partWidth = unitRect.width() * image.pixelWidth();
    const double partHeight = unitRect.height() * image.pixelHeight();
    cairo_translate(cairo_, rect.minX(), rect.minY());
    cairo_scale(cairo_, rect.width() / partWidth, rect.height() / partHeight);
    const double partTop = unitRect.minY() * image.pixelHeight();
    if (image.paintsRowsWhenRead())
        paintSampledRows(image, partTop);
    if (mode == GXBlendMode::Copy && alpha * alpha_ >= 1 &&
        copyScaledUp(image._paintedSurface(), -unitRect.minX() * image.pixelWidth(), -partTop)) {
        // Rows painted as read are read at once, while they are painted.
        if (image.paintsRowsWhenRead())
            writeHeldScaledCopy();
        cairo_restore(cairo_);
        return;
    }
    cairo_set_source_surface(cairo_, image._paintedSurface(), -unitRect.minX() * image.pixelWidth(), -partTop);
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_GOOD);
    if (mode == GXBlendMode::Copy && alpha * alpha_ >= 1)
        cairo_paint(cairo_);
    else
        cairo_paint_with_alpha(cairo_, alpha * alpha_);
    cairo_restore(cairo_);
}

void GXContext::drawImageTriangle(const GXImage& image, const std::array<FNPoint, 3>& from,
                                  const std::array<FNPoint, 3>& to)
{
    writeHeldCopy();
    // The affine map of the one triangle onto the other: to = M (from - from0) + to0.
    const double fx1 = from[1].x - from[0].x, fy1 = from[1].y - from[0].y;
    const double fx2 = from[2].x - from[0].x, fy2 = from[2].y - from[0].y;
    const double determinant = fx1 * fy2 - fx2 * fy1;
    const double tx1 = to[1].x - to[0].x, ty1 = to[1].y - to[0].y;
    const double tx2 = to[2].x - to[0].x, ty2 = to[2].y - to[0].y;
    if (std::fabs(determinant) < 1e-12 || std::fabs(tx1 * ty2 - tx2 * ty1) < 1e-12)
        return;
    const double a = (tx1 * fy2 - tx2 * fy1) / determinant, c = (tx2 * fx1 - tx1 * fx2) / determinant;
    const double b = (ty1 * fy2 - ty2 * fy1) / determinant, d = (ty2 * fx1 - ty1 * fx2) / determinant;
    cairo_matrix_t map;
    cairo_matrix_init(&map, a, b, c, d, to[0].x - a * from[0].x - c * from[0].y, to[0].y - b * from[0].x - d * from[0].y);
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    cairo_move_to(cairo_, to[0].x, to[0].y);
    cairo_line_to(cairo_, to[1].x, to[1].y);
    cairo_line_to(cairo_, to[2].x, to[2].y);
    cairo_close_path(cairo_);
    cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
    cairo_clip(cairo_);
    cairo_transform(cairo_, &map);
    cairo_scale(cairo_, 1 / image.scale(), 1 / image.scale());
    cairo_set_source_surface(cairo_, image._surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cairo_, alpha_);
    cairo_restore(cairo_);
}

void GXContext::fillVerticalGradient(const FNRect& rect, const GXColor& top, const GXColor& bottom)
{
    writeHeldCopy();
    cairo_save(cairo_);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, rect.minY(), 0, rect.maxY());
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.red, top.green, top.blue, top.alpha * alpha_);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha * alpha_);
    cairo_set_source(cairo_, gradient);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(cairo_);
    cairo_pattern_destroy(gradient);
    cairo_restore(cairo_);
}

void GXContext::fillEllipse(const FNRect& rect, const GXColor& color)
{
    writeHeldCopy();
    if (rect.isEmpty())
        return;
    cairo_save(cairo_);
    cairo_translate(cairo_, rect.midX(), rect.midY());
    cairo_scale(cairo_, rect.width() / 2, rect.height() / 2);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    cairo_restore(cairo_);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_fill(cairo_);
}

void GXContext::addRoundedRectPath(const FNRect& rect, double radius, bool newPath)
{
    const double r = std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    constexpr double kPi = 3.14159265358979323846;
    if (newPath)
        cairo_new_path(cairo_);
    else
        cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, rect.maxX() - r, rect.minY() + r, r, -kPi / 2, 0);
    cairo_arc(cairo_, rect.maxX() - r, rect.maxY() - r, r, 0, kPi / 2);
    cairo_arc(cairo_, rect.minX() + r, rect.maxY() - r, r, kPi / 2, kPi);
    cairo_arc(cairo_, rect.minX() + r, rect.minY() + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cairo_);
}

void GXContext::clipToRoundedRect(const FNRect& rect, double radius)
{
    addRoundedRectPath(rect, radius);
    cairo_clip(cairo_);
}

void GXContext::fillRoundedRect(const FNRect& rect, double radius, const GXColor& color)
{
    writeHeldCopy();
    if (rect.isEmpty())
        return;
    addRoundedRectPath(rect, radius);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_fill(cairo_);
}

void GXContext::fillRoundedRectBorder(const FNRect& rect, double radius, double width, const GXColor& color)
{
    writeHeldCopy();
    if (rect.isEmpty() || width <= 0)
        return;
    const double inset = std::min({width, rect.width() / 2, rect.height() / 2});
    addRoundedRectPath(rect, radius);
    const FNRect inner = FNRect::make(rect.minX() + inset, rect.minY() + inset, rect.width() - 2 * inset, rect.height() - 2 * inset);
    if (!inner.isEmpty())
        addRoundedRectPath(inner, std::max(0.0, radius - inset), false);
    cairo_save(cairo_);
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void GXContext::save()
{
    cairo_save(cairo_);
}

void GXContext::restore()
{
    cairo_restore(cairo_);
}

void GXContext::beginTransparencyLayer(const std::vector<FNRect>& inkPieces)
{
    writeHeldCopy();
    if (inkPieces.empty() || !beginOwnTransparencyLayer(&inkPieces))
        beginPaintersTransparencyLayer();
}

void GXContext::beginPaintersTransparencyLayer()
{
    cairo_push_group(cairo_);
    layers_.emplace_back();
}

void GXContext::beginCoveredTransparencyLayer()
{
    writeHeldCopy();
    if (!beginOwnTransparencyLayer(nullptr))
        beginPaintersTransparencyLayer();
}

std::vector<cairo_rectangle_t> GXContext::devicePixelsCovering(const std::vector<FNRect>& rects) const
{
    std::vector<cairo_rectangle_t> pixels;
    for (const FNRect& rect : rects) {
        double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
        cairo_user_to_device(cairo_, &x0, &y0);
        cairo_user_to_device(cairo_, &x1, &y1);
        // An edge on a pixel's boundary but for rounding takes no pixel beyond it.
        const double left = std::floor(std::min(x0, x1) + 1e-6), right = std::ceil(std::max(x0, x1) - 1e-6);
        const double top = std::floor(std::min(y0, y1) + 1e-6), bottom = std::ceil(std::max(y0, y1) - 1e-6);
        if (right > left && bottom > top)
            pixels.push_back({left, top, right - left, bottom - top});
    }
    return pixels;
}

bool GXContext::beginOwnTransparencyLayer(const std::vector<FNRect>* inkPieces)
{
    // The clip in the target's device space, as whole-pixel rectangles; anything else (a rounded
    // or turned clip) takes the painter's own cleared group.
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    if (inkPieces && (matrix.xy != 0 || matrix.yx != 0))
        return false;
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cairo_);
    cairo_restore(cairo_);
    double left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; rectangles->status == CAIRO_STATUS_SUCCESS && i < rectangles->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rectangles->rectangles[i];
        if (i == 0 || r.x < left)
            left = r.x;
        if (i == 0 || r.y < top)
            top = r.y;
        if (i == 0 || r.x + r.width > right)
            right = r.x + r.width;
        if (i == 0 || r.y + r.height > bottom)
            bottom = r.y + r.height;
    }
    if (rectangles->status != CAIRO_STATUS_SUCCESS || rectangles->num_rectangles == 0 || right <= left || bottom <= top) {
        cairo_rectangle_list_destroy(rectangles);
        return false;
    }
    // Clearing the pieces by hand gains on the painter's one clear only where they leave much of
    // the group out.
    std::vector<cairo_rectangle_t> pieces;
    if (inkPieces) {
        pieces = devicePixelsCovering(*inkPieces);
        double area = 0;
        for (const cairo_rectangle_t& piece : pieces)
            area += piece.width * piece.height;
        if (pieces.empty() || area > 0.75 * (right - left) * (bottom - top)) {
            cairo_rectangle_list_destroy(rectangles);
            return false;
        }
    }
    // The group sits where the clip does on the target, in the same device space, as the
    // painter's own groups do.
    cairo_surface_t* outerTarget = cairo_get_group_target(cairo_);
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(outerTarget, &offsetX, &offsetY);
    const double x0 = std::floor(left + offsetX), y0 = std::floor(top + offsetY);
    const FNSize pixels{std::ceil(right + offsetX) - x0, std::ceil(bottom + offsetY) - y0};
    auto group = GXImage::imageWithUnsetPixels(pixels, 1);
    cairo_surface_t* surface = cairo_surface_reference(group->_surface());
    cairo_surface_set_device_offset(surface, offsetX - x0, offsetY - y0);
    cairo_t* inner = cairo_create(surface);
    for (int i = 0; i < rectangles->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rectangles->rectangles[i];
        cairo_rectangle(inner, r.x, r.y, r.width, r.height);
    }
    cairo_clip(inner);
    cairo_rectangle_list_destroy(rectangles);
    // The group is drawn under the clip it would have had, but only the pixels of the pieces are
    // cleared and later laid down: the rest holds no ink, so whatever it holds is never read.
    if (inkPieces) {
        cairo_save(inner);
        clipToDevicePixels(inner, pieces);
        cairo_set_operator(inner, CAIRO_OPERATOR_CLEAR);
        cairo_paint(inner);
        cairo_restore(inner);
    }
    cairo_set_matrix(inner, &matrix);
    layers_.push_back({cairo_, surface, std::move(pieces)});
    cairo_ = inner;
    return true;
}

GXKeptTransparencyLayer::~GXKeptTransparencyLayer()
{
    if (group_)
        cairo_pattern_destroy(group_);
}

std::size_t GXKeptTransparencyLayer::byteCount() const
{
    cairo_surface_t* surface = nullptr;
    if (!group_ || cairo_pattern_get_surface(group_, &surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return 0;
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

std::shared_ptr<GXKeptTransparencyLayer> GXContext::popTransparencyLayer()
{
    writeHeldCopy();
    CoveredLayer layer = layers_.empty() ? CoveredLayer{} : std::move(layers_.back());
    if (!layers_.empty())
        layers_.pop_back();
    std::shared_ptr<GXKeptTransparencyLayer> kept(new GXKeptTransparencyLayer);
    if (!layer.surface) {
        kept->group_ = cairo_pop_group(cairo_);
        return kept;
    }
    cairo_destroy(cairo_);
    cairo_ = layer.outer;
    cairo_surface_flush(layer.surface);
    kept->group_ = cairo_pattern_create_for_surface(layer.surface);
    cairo_surface_destroy(layer.surface);
    kept->own_ = true;
    kept->pieces_ = std::move(layer.pieces);
    return kept;
}

void GXContext::endTransparencyLayer(double opacity, GXBlendMode mode)
{
    if (mode == GXBlendMode::Normal && layDownHeldScaledCopy(opacity))
        return;
    layDownKeptTransparencyLayer(*popTransparencyLayer(), opacity, mode);
}

std::shared_ptr<GXKeptTransparencyLayer> GXContext::endTransparencyLayerKeeping(double opacity, GXBlendMode mode)
{
    auto kept = popTransparencyLayer();
    layDownKeptTransparencyLayer(*kept, opacity, mode);
    return kept;
}

void GXContext::layDownKeptTransparencyLayer(const GXKeptTransparencyLayer& layer, double opacity, GXBlendMode mode)
{
    writeHeldCopy();
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    if (!layer.pieces_.empty()) {
        cairo_save(cairo_);
        cairo_identity_matrix(cairo_);
        clipToDevicePixels(cairo_, layer.pieces_);
        cairo_set_matrix(cairo_, &matrix);
    }
    // Laid down as the painter lays its own groups: the pattern in device space.
    if (layer.own_)
        cairo_pattern_set_matrix(layer.group_, &matrix);
    if (mode == GXBlendMode::PlusDarker) {
        sumDarkness(cairo_, layer.group_, opacity * alpha_);
    } else {
        cairo_save(cairo_);
        // The painter's group was drawn through the clip and is clear outside it: laid down through
        // it again, a part-covered pixel at its edge would take its coverage twice. Only a blend
        // that replaces what lies under clear pixels needs the clip to bound it.
        if (!layer.own_ && mode != GXBlendMode::Copy && mode != GXBlendMode::DestinationIn)
            cairo_reset_clip(cairo_);
        cairo_set_source(cairo_, layer.group_);
        setOperator(mode);
        cairo_paint_with_alpha(cairo_, opacity * alpha_);
        cairo_restore(cairo_);
    }
    if (!layer.pieces_.empty())
        cairo_restore(cairo_);
}

bool GXContext::beginRedrawingKeptTransparencyLayer(GXKeptTransparencyLayer& layer, const std::vector<FNRect>& damage)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    cairo_surface_t* surface = nullptr;
    if (matrix.xy != 0 || matrix.yx != 0 || !layer.group_ ||
        cairo_pattern_get_surface(layer.group_, &surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cairo_);
    cairo_restore(cairo_);
    if (rectangles->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(rectangles);
        return false;
    }
    // A picture sampled between pixels reaches a pixel past where its own land.
    std::vector<cairo_rectangle_t> pixels = devicePixelsCovering(damage);
    for (cairo_rectangle_t& piece : pixels)
        piece = {piece.x - 1, piece.y - 1, piece.width + 2, piece.height + 2};
    // The group's pixels sit in the same device space as the target's, as when they were drawn;
    // the clip they were drawn under is the painter's now.
    cairo_surface_reference(surface);
    cairo_t* inner = cairo_create(surface);
    cairo_new_path(inner);
    for (int i = 0; i < rectangles->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rectangles->rectangles[i];
        cairo_rectangle(inner, r.x, r.y, r.width, r.height);
    }
    cairo_clip(inner);
    cairo_rectangle_list_destroy(rectangles);
    clipToDevicePixels(inner, pixels);
    cairo_set_operator(inner, CAIRO_OPERATOR_CLEAR);
    cairo_paint(inner);
    cairo_set_operator(inner, CAIRO_OPERATOR_OVER);
    cairo_set_matrix(inner, &matrix);
    layers_.push_back({cairo_, surface, {}});
    cairo_ = inner;
    return true;
}

void GXContext::endRedrawingKeptTransparencyLayer(const GXKeptTransparencyLayer& layer, double opacity, GXBlendMode mode)
{
    CoveredLayer redrawn = std::move(layers_.back());
    layers_.pop_back();
    cairo_destroy(cairo_);
    cairo_ = redrawn.outer;
    cairo_surface_flush(redrawn.surface);
    cairo_surface_destroy(redrawn.surface);
    layDownKeptTransparencyLayer(layer, opacity, mode);
}

bool GXContext::describeDrawingState(std::vector<std::uint64_t>& words, double& pixels) const
{
    pixels = 0;
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    for (double value : {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0, alpha_, scale_})
        words.push_back(std::bit_cast<std::uint64_t>(value));
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cairo_);
    cairo_restore(cairo_);
    const bool whole = rectangles->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < rectangles->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rectangles->rectangles[i];
        for (double value : {r.x, r.y, r.width, r.height})
            words.push_back(std::bit_cast<std::uint64_t>(value));
        pixels += r.width * r.height;
    }
    words.push_back(whole ? std::uint64_t(rectangles->num_rectangles) : 0);
    cairo_rectangle_list_destroy(rectangles);
    return whole;
}

void GXContext::concatTransform(const FNAffineTransform& t)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cairo_, &matrix);
}

void GXContext::clipToRect(const FNRect& rect)
{
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo_);
}

FNRect GXContext::clipBounds() const
{
    double left, top, right, bottom;
    cairo_clip_extents(cairo_, &left, &top, &right, &bottom);
    return right > left && bottom > top ? FNRect::make(left, top, right - left, bottom - top) : FNRect{};
}

bool GXContext::clipsToWholePixels() const
{
    // Only a clip of whole device pixels can be listed as rectangles.
    cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cairo_);
    const bool whole = rectangles->status == CAIRO_STATUS_SUCCESS;
    cairo_rectangle_list_destroy(rectangles);
    return whole;
}

std::shared_ptr<GXImage> GXContext::image() const
{
    writeHeldCopy();
    return target_->imageWithScale(scale_);
}

std::shared_ptr<GXImage> GXContext::takeImage()
{
    writeHeldCopy();
    if (inPlace_ || target_->isAlphaOnly())
        return image();
    cairo_destroy(cairo_);
    cairo_ = nullptr;
    cairo_surface_flush(target_->_surface());
    // Whoever looked at the target while it was drawn saw pixels that have changed since.
    target_->_pixelsWillChange();
    return std::move(target_);
}

void GXContext::fillCircle(FNPoint center, double radius, const GXColor& color, GXBlendMode mode)
{
    writeHeldCopy();
    if (radius <= 0)
        return;
    if (mode == GXBlendMode::PlusDarker)
        return drawSummingDarkness([&] { fillCircle(center, radius, color); });
    cairo_save(cairo_);
    setOperator(mode);
    cairo_new_path(cairo_);
    cairo_arc(cairo_, center.x, center.y, radius, 0, 2 * M_PI);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void GXContext::strokeCircle(FNPoint center, double radius, double lineWidth, const GXColor& color, GXBlendMode mode)
{
    writeHeldCopy();
    if (radius <= 0 || lineWidth <= 0)
        return;
    if (mode == GXBlendMode::PlusDarker)
        return drawSummingDarkness([&] { strokeCircle(center, radius, lineWidth, color); });
    cairo_save(cairo_);
    setOperator(mode);
    cairo_new_path(cairo_);
    cairo_arc(cairo_, center.x, center.y, radius, 0, 2 * M_PI);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_stroke(cairo_);
    cairo_restore(cairo_);
}

void GXContext::strokeLine(FNPoint from, FNPoint to, double lineWidth, const GXColor& color)
{
    writeHeldCopy();
    if (lineWidth <= 0)
        return;
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    cairo_move_to(cairo_, from.x, from.y);
    cairo_line_to(cairo_, to.x, to.y);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_stroke(cairo_);
    cairo_restore(cairo_);
}

namespace {

void gxAppendClosedPath(cairo_t* cairo, const std::vector<FNPoint>& points)
{
    cairo_new_path(cairo);
    cairo_move_to(cairo, points.front().x, points.front().y);
    for (std::size_t index = 1; index < points.size(); ++index)
        cairo_line_to(cairo, points[index].x, points[index].y);
    cairo_close_path(cairo);
}

} // namespace

void GXContext::fillPolygon(const std::vector<FNPoint>& points, const GXColor& color)
{
    writeHeldCopy();
    if (points.size() < 3)
        return;
    cairo_save(cairo_);
    gxAppendClosedPath(cairo_, points);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void GXContext::strokePolygon(const std::vector<FNPoint>& points, double lineWidth, const GXColor& color)
{
    writeHeldCopy();
    if (points.size() < 2 || lineWidth <= 0)
        return;
    cairo_save(cairo_);
    gxAppendClosedPath(cairo_, points);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_stroke(cairo_);
    cairo_restore(cairo_);
}

void GXContext::fillWedge(FNPoint center, double radius, double startAngle, double endAngle, const GXColor& color,
                          GXBlendMode mode)
{
    writeHeldCopy();
    if (radius <= 0 || endAngle <= startAngle)
        return;
    if (mode == GXBlendMode::PlusDarker)
        return drawSummingDarkness([&] { fillWedge(center, radius, startAngle, endAngle, color); });
    cairo_save(cairo_);
    setOperator(mode);
    cairo_new_path(cairo_);
    cairo_move_to(cairo_, center.x, center.y);
    cairo_line_to(cairo_, center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle));
    cairo_arc(cairo_, center.x, center.y, radius, startAngle, endAngle);
    cairo_close_path(cairo_);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void GXContext::fillCircleMaskedByImage(FNPoint center, double radius, const GXColor& color, const GXImage& mask,
                                        const FNRect& maskRect, GXBlendMode mode)
{
    writeHeldCopy();
    if (radius <= 0 || maskRect.isEmpty())
        return;
    if (mode == GXBlendMode::PlusDarker)
        return drawSummingDarkness([&] { fillCircleMaskedByImage(center, radius, color, mask, maskRect); });
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    cairo_arc(cairo_, center.x, center.y, radius, 0, 2 * M_PI);
    cairo_clip(cairo_);
    setOperator(mode);
    cairo_set_source_rgba(cairo_, color.red, color.green, color.blue, color.alpha * alpha_);
    cairo_translate(cairo_, maskRect.minX(), maskRect.minY());
    cairo_scale(cairo_, maskRect.width() / mask.pixelWidth(), maskRect.height() / mask.pixelHeight());
    cairo_mask_surface(cairo_, mask._surface(), 0, 0);
    cairo_restore(cairo_);
}

void GXContext::clipToCircle(FNPoint center, double radius)
{
    cairo_new_path(cairo_);
    cairo_arc(cairo_, center.x, center.y, std::max(radius, 0.0), 0, 2 * M_PI);
    cairo_clip(cairo_);
}
