/*
 * Produces blurred, tinted rows of a picture on demand, either into an image an object owns or,
 * through the static functions, into a caller's target. A request is turned into a range of rows,
 * and for an object painted_ tells which of them are still missing. Their pixels come from the
 * blur's shrunk form, read from a file or made and written there, with blurring the whole picture
 * as the fallback. Tints are laid over the rows last, since they blend with what is already there.
 */
#include "hearthwallpaper/HTFTintedBackdropImage.h"

#include "compositing/GXImage.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLargePageHeap.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNSavedFile.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// A tint whose alpha is not above this is skipped by tintRows().
constexpr double kVisibleAlpha = 1.1920929e-7;

// A shrunk blur kept on the device holds at most a large tablet's screen shrunk twice.
constexpr std::size_t kShrunkBlurMaxBytes = 16 * 1024 * 1024;
// Bounds each side by itself, so that the byte count worked out in validate() cannot overflow.
constexpr int kShrunkBlurMaxSide = 4096;

// The shrunk form of a wide blur is most of what a backdrop of the wallpaper costs at every start.
// It is kept on the device, one file for each blur's settings, holding the digest of the picture it
// was made from: a start with the same wallpaper only grows it back, any other picture blurs anew.
class ShrunkBlurFile {
public:
    // The name carries only the settings, to three decimals: radius 30 and saturation 1.8 give
    // Blur-30.000-1.800.plist for whatever picture. The key holds the unrounded settings and the
    // picture's digest, size and scale, and so tells apart pictures, or nearly equal settings,
    // that share a name.
    ShrunkBlurFile(const GXImage& picture, const HTFBackdropOutputSettings& settings)
        : file_(FNFormat("/home/Library/Caches/com.varnel.hearth/Wallpaper/Blur-%.3f-%.3f.plist", settings.blurRadius,
                         settings.saturationDeltaFactor),
                "Wallpaper blur cache", kShrunkBlurMaxBytes, validate),
          key_(FNValue::dictionary({{"digest", static_cast<long long>(picture.pixelDigest())},
                                    {"width", picture.pixelWidth()},
                                    {"height", picture.pixelHeight()},
                                    {"scale", picture.scale()},
                                    {"radius", settings.blurRadius},
                                    {"saturation", settings.saturationDeltaFactor}}))
    {
    }

    // The shrunk blur kept for this picture and these settings; nullptr when none is.
    std::shared_ptr<GXImage> read()
    {
        // The optionals below are dereferenced without a check: validate(), handed to file_ in the
        // constructor, is what establishes that size, scale and pixels are there and agree.
        const FNSavedFile::Reading reading = file_.read();
        if (!reading.hasValue() || reading.value["key"] != key_)
            return nullptr;
        const int width = int(*reading.value["width"].asInteger());
        const int height = int(*reading.value["height"].asInteger());
        auto shrunk = GXImage::imageWithPixelSize(width, height, *reading.value["scale"].asReal());
        cairo_surface_t* surface = shrunk->_surface();
        // cairo needs a flush before its pixels are touched directly, and to be told afterwards
        // that they changed.
        cairo_surface_flush(surface);
        const FNData& pixels = *reading.value["pixels"].asData();
        const std::size_t rowBytes = std::size_t(width) * 4;
        const int stride = cairo_image_surface_get_stride(surface);
        // The file holds rows packed at four bytes a pixel, while a surface's stride may be
        // longer, so rows are copied one by one.
        for (int y = 0; y < height; ++y)
            std::memcpy(cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(stride),
                        pixels.data() + std::size_t(y) * rowBytes, rowBytes);
        cairo_surface_mark_dirty(surface);
        return shrunk;
    }

    void write(const GXImage& shrunk)
    {
        cairo_surface_t* surface = shrunk._surface();
        cairo_surface_flush(surface);
        const int width = shrunk.pixelWidth(), height = shrunk.pixelHeight();
        const std::size_t rowBytes = std::size_t(width) * 4;
        const int stride = cairo_image_surface_get_stride(surface);
        // Packed without the stride's padding, because validate() accepts only exactly width *
        // height * 4 bytes.
        FNData pixels(rowBytes * std::size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + std::size_t(y) * rowBytes,
                        cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(stride), rowBytes);
        file_.write(FNValue::dictionary(
            {{"key", key_}, {"width", width}, {"height", height}, {"scale", shrunk.scale()}, {"pixels", FNValue(std::move(pixels))}}));
    }

private:
    static std::string validate(const FNValue& value)
    {
        const std::optional<std::int64_t> width = value["width"].asInteger();
        const std::optional<std::int64_t> height = value["height"].asInteger();
        const FNData* pixels = value["pixels"].asData();
        const std::optional<double> scale = value["scale"].asReal();
        if (!value["key"].isDictionary() || !width || !height || !pixels || !scale || !(*scale > 0))
            return "no key, size, scale or pixels";
        // The sides are checked before they are multiplied: a negative one would turn into a huge
        // unsigned number, and the largest allowed product, 4096 * 4096 * 4, is 64 MiB.
        if (*width < 1 || *height < 1 || *width > kShrunkBlurMaxSide || *height > kShrunkBlurMaxSide ||
            pixels->size() != std::size_t(*width) * std::size_t(*height) * 4)
            return "pixels not of the size it names";
        return {};
    }

    FNSavedFile file_;
    const FNValue key_;
};

// Whether the small picture is the large one shrunk by a whole factor, as a blur's shrunk form is.
bool isShrunkFormOf(const GXImage& shrunk, const GXImage& picture)
{
    // Sides are divided rounding up, and both must fit the same factor: a picture 1126 wide shrunk
    // by 3 is (1126 + 2) / 3 = 376 wide, where 1125 gives 375.
    for (int factor = 2; factor <= 4; ++factor)
        if ((picture.pixelWidth() + factor - 1) / factor == shrunk.pixelWidth() &&
            (picture.pixelHeight() + factor - 1) / factor == shrunk.pixelHeight())
            return true;
    return false;
}

// Rows [first, end) of the blur grown back from its shrunk form, straight into the target: each
// pixel is sampled as growing the whole blur samples it.
void growRowsFromShrunk(const GXImage& shrunk, GXImage& target, int first, int end)
{
    cairo_surface_t* surface = target._surface();
    cairo_surface_flush(surface);
    cairo_t* cr = cairo_create(surface);
    // The clip is set before the scale, so it counts in target rows. The scale still maps the
    // whole shrunk picture onto the whole target, which keeps the sampling positions the same
    // whichever band is drawn and leaves no seam between bands.
    cairo_rectangle(cr, 0, first, target.pixelWidth(), end - first);
    cairo_clip(cr);
    cairo_scale(cr, double(target.pixelWidth()) / shrunk.pixelWidth(), double(target.pixelHeight()) / shrunk.pixelHeight());
    cairo_set_source_surface(cr, shrunk._surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Padding repeats the edge pixels; without it the picture's borders would blend with
    // transparency outside the source.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // Replaces what the target held rather than blending with it, so see-through blur pixels come
    // out as they are.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

// The same fills as tinting the whole picture, over these rows only: each pixel's result depends on
// that pixel alone.
void tintRows(GXImage& image, const HTFBackdropOutputSettings& settings, int first, int end)
{
    cairo_t* cr = cairo_create(image._surface());
    // These fills use cairo's default operator and blend over the rows, so a second call on the
    // same rows would tint them twice. Callers put fresh blur pixels there first.
    auto fill = [&](double red, double green, double blue, double alpha) {
        cairo_set_source_rgba(cr, red, green, blue, alpha);
        cairo_rectangle(cr, 0, first, image.pixelWidth(), end - first);
        cairo_fill(cr);
    };
    // Grey goes first and colour over it; swapping them would change the result where both are
    // visible.
    if (settings.grayscaleTintAlpha > kVisibleAlpha)
        fill(settings.grayscaleTintLevel, settings.grayscaleTintLevel, settings.grayscaleTintLevel,
             settings.grayscaleTintAlpha);
    if (settings.colorTint && settings.colorTintAlpha > kVisibleAlpha)
        fill(settings.colorTint->red, settings.colorTint->green, settings.colorTint->blue, settings.colorTintAlpha);
    cairo_destroy(cr);
    cairo_surface_flush(image._surface());
}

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
    // Owned by a shared_ptr from the start, since blur() calls shared_from_this().
    auto result = std::make_shared<HTFTintedBackdropImage>(picture, settings);
    // A blur has its picture's size: nothing is blurred before a band is asked for.
    const int width = picture->pixelWidth();
    const int height = picture->pixelHeight();
    result->image_ = GXImage::imageWithMappedStorage(width, height, picture->scale());
    if (!result->image_)
        return nullptr;
    // One flag for each pixel row; paintRowsInUnitRect() sets them, and nothing clears them again.
    result->painted_.assign(std::size_t(height), false);
    return result;
}

// Answers the blur still held, or grows one from the shrunk form, or, when that gives nothing,
// blurs the whole picture. Each newly made blur queues its own release.
std::shared_ptr<GXImage> HTFTintedBackdropImage::blur()
{
    if (blur_)
        return blur_;
    // A flag of its own is needed because nullptr is a valid answer: without it, a blur that has
    // no shrunk form would be sought again for every later band.
    if (!shrunkBlurSought_) {
        shrunkBlurSought_ = true;
        shrunkBlur_ = shrunkBlur();
    }
    if (shrunkBlur_)
        blur_ = picture_->blurredImageFromShrunk(*shrunkBlur_, settings_.blurRadius);
    if (!blur_)
        blur_ = picture_->blurredImage(settings_.blurRadius, settings_.saturationDeltaFactor);
    // Weak, so that the queued release does not keep this object alive; if it is gone by then,
    // there is nothing left to do.
    const std::weak_ptr<HTFTintedBackdropImage> weak =
        std::static_pointer_cast<HTFTintedBackdropImage>(shared_from_this());
    FNQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self || !self->blur_)
            return;
        // Only this object's hold is dropped. Callers got a shared_ptr by value, so one still in
        // use lives on.
        self->blur_.reset();
        // A full-screen picture freed inside the heap would otherwise stay resident.
        FNReturnFreeHeapMemory();
    });
    return blur_;
}

std::shared_ptr<GXImage> HTFTintedBackdropImage::shrunkBlur() const
{
    return shrunkBlurOfPicture(*picture_, settings_);
}

std::shared_ptr<GXImage> HTFTintedBackdropImage::shrunkBlurOfPicture(const GXImage& picture,
                                                                     const HTFBackdropOutputSettings& settings)
{
    // Stays empty on a device without a root path, where nothing is read or written and the shrunk
    // form is made on each call.
    std::optional<ShrunkBlurFile> file;
    if (FNDevice::hasRootPath()) {
        file.emplace(picture, settings);
        auto kept = file->read();
        // The blur of an opaque picture is opaque, and is drawn as such before it is painted: a kept
        // one that is not was not made from it.
        if (kept && picture.isOpaque() && !kept->isOpaque()) {
            FNLog("Wallpaper blur cache holds see-through pixels for an opaque picture; blurring it anew");
            // With the kept one dropped, the code below makes another and writes it under the same
            // file name.
            kept.reset();
        }
        if (kept)
            return kept;
    }
    auto made = picture.shrunkBlurredImage(settings.blurRadius, settings.saturationDeltaFactor);
    // A nullptr is not written, so a blur without a shrunk form leaves no file behind.
    if (made && file)
        file->write(*made);
    return made;
}

std::shared_ptr<GXImage> HTFTintedBackdropImage::blurOfPicture(const GXImage& picture,
                                                               const HTFBackdropOutputSettings& settings)
{
    std::shared_ptr<GXImage> blur;
    if (auto shrunk = shrunkBlurOfPicture(picture, settings))
        blur = picture.blurredImageFromShrunk(*shrunk, settings.blurRadius);
    // Reached with nullptr both when there is no shrunk form and when growing it gave nothing;
    // either way the whole picture is blurred.
    return blur ? blur : picture.blurredImage(settings.blurRadius, settings.saturationDeltaFactor);
}

// Rounds the shown part outwards, adds the margin and paints what is missing. With 2000 rows, a
// rectangle from 0.5 to 0.75 covers 1000 to 1500 and paints rows 984 up to, not including, 1516.
void HTFTintedBackdropImage::paintRowsInUnitRect(const FNRect& unitRect)
{
    const int height = image_->pixelHeight();
    const double top = std::floor(unitRect.minY() * height) - kPaintedMarginRows;
    const double bottom = std::ceil(unitRect.maxY() * height) + kPaintedMarginRows;
    // Converting NaN or infinity to int is undefined, so such a rectangle paints nothing. Clamping
    // as doubles before the cast likewise keeps huge values out of int.
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return;
    const int first = int(std::clamp(top, 0.0, double(height)));
    const int end = int(std::clamp(bottom, 0.0, double(height)));
    int row = first;
    // Walks the range run by run. If 984 to 1516 is painted and 1400 to 1700 is asked for, only
    // 1516 to 1700 is painted; when no row is missing, blur() is never called.
    while (row < end) {
        if (painted_[std::size_t(row)]) {
            ++row;
            continue;
        }
        int runEnd = row;
        while (runEnd < end && !painted_[std::size_t(runEnd)])
            ++runEnd;
        // The temporary shared_ptr from blur() lives until this call ends, which keeps the pixels
        // valid while they are copied.
        paintBlurRows(*blur(), *image_, settings_, true, row, runEnd);
        std::fill(painted_.begin() + row, painted_.begin() + runEnd, true);
        row = runEnd;
    }
}

int HTFTintedBackdropImage::paintedRowCount() const
{
    return int(std::count(painted_.begin(), painted_.end(), true));
}

// Copies whole strides in one go, using the target's stride for both surfaces. The two must
// therefore share width and pixel format, and the range must lie within both, since nothing is
// clamped here.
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
    // cairo has to learn of the copied pixels before tintRows() draws over them.
    cairo_surface_mark_dirty_rectangle(target, 0, first, width, end - first);
    if (tinted)
        tintRows(image, settings, first, end);
}

void HTFTintedBackdropImage::paintBlurRowsOfPicture(const GXImage& picture, GXImage& target,
                                                    const HTFBackdropOutputSettings& settings, bool tinted, int first,
                                                    int end)
{
    // Starts empty on each call, so the shrunk form is sought anew every time; painting several
    // bands is cheaper through the overload that keeps it.
    std::optional<std::shared_ptr<GXImage>> shrunk;
    paintBlurRowsOfPicture(picture, target, settings, tinted, first, end, shrunk);
}

void HTFTintedBackdropImage::paintBlurRowsOfPicture(const GXImage& picture, GXImage& target,
                                                    const HTFBackdropOutputSettings& settings, bool tinted, int first,
                                                    int end, std::optional<std::shared_ptr<GXImage>>& kept)
{
    // The end is clamped to no less than the start, so a reversed or outside range becomes empty:
    // with 100 rows, 120 to 130 becomes 100 to 100 and returns before any blur is sought.
    first = std::clamp(first, 0, target.pixelHeight());
    end = std::clamp(end, first, target.pixelHeight());
    if (first == end)
        return;
    // An empty optional means not sought yet, while one holding nullptr means sought and not
    // found, and is not sought again.
    if (!kept)
        kept = shrunkBlurOfPicture(picture, settings);
    const std::shared_ptr<GXImage>& shrunk = *kept;
    if (!shrunk || !isShrunkFormOf(*shrunk, picture) || target.pixelWidth() != picture.pixelWidth() ||
        target.pixelHeight() != picture.pixelHeight()) {
        paintBlurRows(*blurOfPicture(picture, settings), target, settings, tinted, first, end);
        // The whole blur, a full-screen picture, was made and let go: freed inside the heap, it
        // would otherwise stay resident. Growing rows from the shrunk form frees nothing that large.
        FNReturnFreeHeapMemory();
        return;
    }
    // Only the asked rows are written, and the operator used there replaces old pixels, so the
    // tint below lands on untinted blur.
    growRowsFromShrunk(*shrunk, target, first, end);
    if (tinted)
        tintRows(target, settings, first, end);
}
