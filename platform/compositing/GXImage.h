#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// A colour with straight (not premultiplied) components from 0 to 1.
struct GXColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const GXColor&) const = default;
};

// A bitmap of real pixels: width by height pixels of premultiplied 8-bit RGBA, with the scale of
// pixels to points. Drawing goes through GXContext; reading, coding, blurring and cropping make
// new images, so an image handed around is never changed under its holder.
class GXImage : public FNObject {
public:
    // A transparent image; sizes below one pixel are made one pixel.
    GXImage(int pixelWidth, int pixelHeight, double scale = 1);
    ~GXImage() override;
    GXImage(const GXImage&) = delete;
    GXImage& operator=(const GXImage&) = delete;

    static std::shared_ptr<GXImage> imageWithPixelSize(int pixelWidth, int pixelHeight, double scale = 1);
    // Points times scale, rounded up to whole pixels.
    static std::shared_ptr<GXImage> imageWithSize(FNSize size, double scale);
    // An image whose pixels are left as the allocator gave them, for a maker whose first drawing
    // covers every pixel (not zeroing a screen-sized picture that is painted over at once).
    static std::shared_ptr<GXImage> imageWithUnsetPixels(FNSize size, double scale);

    // An image over pixels someone else keeps (a pool slot of at least pixelWidth × pixelHeight × 4
    // bytes, rows of native-endian premultiplied ARGB words); the image keeps the storage alive.
    // Opaque when its maker knows that every pixel is (it was filled with an opaque colour first).
    static std::shared_ptr<GXImage> imageWithStorage(std::shared_ptr<std::uint8_t> storage, int pixelWidth,
                                                     int pixelHeight, double scale = 1, bool opaque = false);

    // A transparent image over anonymous mapped memory: a page holds memory only once written.
    // nullptr when the memory cannot be mapped.
    static std::shared_ptr<GXImage> imageWithMappedStorage(int pixelWidth, int pixelHeight, double scale = 1);

    // An image whose pixels are painted only when read, so that rows nothing shows hold no memory
    // (its storage is mapped on first write): a draw paints the rows it samples, any other read
    // all of them. The painter writes rows [first, end) of the target, each exactly as the whole
    // image would have it; it is let go once every row is painted. nullptr when the storage cannot
    // be mapped. Opaque when its maker knows that every pixel the painter writes is (a blur of an
    // opaque picture), so that it hides what lies under it before a row of it is painted.
    using RowPainter = std::function<void(GXImage& target, int first, int end)>;
    static std::shared_ptr<GXImage> imageWithRowPainter(int pixelWidth, int pixelHeight, double scale,
                                                        RowPainter painter, bool opaque = false);
    // Paints the rows of [first, end) not yet painted; nothing for an image painted when made.
    void paintRows(int first, int end) const;
    bool paintsRowsWhenRead() const { return pending_ != nullptr; }

    // What a picture's header says, read before anything is decoded or allocated.
    struct Header {
        enum class Format { PNG, JPEG };
        Format format;
        int pixelWidth;
        int pixelHeight;
        // Interlaced PNG or progressive JPEG: the whole picture is held while it is decoded.
        bool incremental;
        double pixelCount() const { return double(pixelWidth) * pixelHeight; }
    };
    // nullopt for data that is neither PNG nor JPEG, or whose header is cut short.
    static std::optional<Header> headerOfData(const FNData& data);

    // Pictures are outside input: none decodes to more pixels than this unless its reader asks.
    static constexpr double kDefaultMaximumPixelCount = 4096.0 * 4096.0;
    // Decodes PNG or JPEG data (told apart by their first bytes); nullptr for anything else or a
    // damaged picture, with the reason in error when asked. A picture whose header claims more
    // pixels than the maximum is refused before anything is allocated for it, except a JPEG that
    // decodes scaled down to within it (its scale shrinks alike, so its size in points stays).
    static std::shared_ptr<GXImage> imageWithData(const FNData& data, double scale = 1, std::string* error = nullptr,
                                                  double maximumPixelCount = kDefaultMaximumPixelCount);
    // Reads and decodes a file at a device path through the foundation's file API.
    static std::shared_ptr<GXImage> imageWithContentsOfFile(const std::string& devicePath, double scale = 1,
                                                            std::string* error = nullptr,
                                                            double maximumPixelCount = kDefaultMaximumPixelCount);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    FNSize size() const { return {width_ / scale_, height_ / scale_}; }

    // The straight colour of one pixel; transparent black outside the image.
    GXColor pixelAt(int x, int y) const;
    // The mean straight colour of the pixels in a rectangle of points (the whole image when
    // none), weighted by coverage; nullopt for a rectangle outside the image.
    std::optional<GXColor> averageColor(std::optional<FNRect> rect = std::nullopt) const;
    // For each pixel column, whether any of its pixels holds ink (alpha above zero): one pass
    // over the pixels where a reading of each column's average would take one a column.
    std::vector<bool> columnsWithInk() const;
    // Luminance spread (standard deviation, 0 to 1) inside a rectangle of points.
    double luminanceDeviation(std::optional<FNRect> rect = std::nullopt) const;

    // A gaussian-like blur (three box passes) of the given radius in points, with the
    // saturation scaled by the factor (1 keeps it); a radius of zero only copies.
    std::shared_ptr<GXImage> blurredImage(double radius, double saturationFactor = 1) const;
    // A wide blur is worked on the picture shrunk and grown back; its shrunk form is what costs, and
    // can be kept to grow again (nullptr where the blur is worked at full size).
    std::shared_ptr<GXImage> shrunkBlurredImage(double radius, double saturationFactor = 1) const;
    // The blur of the radius grown back from its shrunk form, the same pixels as blurredImage;
    // nullptr when the shrunk image is not of the size this picture's blur shrinks to.
    std::shared_ptr<GXImage> blurredImageFromShrunk(const GXImage& shrunk, double radius) const;
    // A digest of the pixels and their size, to tell whether two pictures differ. The image's own
    // pixels are digested once, as their opacity is read once.
    std::uint64_t pixelDigest() const;
    // The smallest rectangle of pixels (in pixels, from the top left) outside which every pixel is
    // clear; empty when all of them are. The image's own pixels are read once.
    FNRect inkPixelBounds() const;
    // Tells one state of the image's own pixels from another: a number never given before whenever
    // they may have changed. 0 for pixels someone else keeps, which change without the image knowing,
    // and for an image painted when read until every row is.
    std::uint64_t pixelStamp() const;
    // The picture greyed by the amount (1: no colour left), the grey lifted by the bias (0 to 1).
    std::shared_ptr<GXImage> monochromeImage(double amount, double bias = 0) const;
    // The pixels of a rectangle of points, clipped to the image; nullptr when nothing is left.
    std::shared_ptr<GXImage> croppedImage(const FNRect& rect) const;
    // The same pixels at another scale.
    std::shared_ptr<GXImage> imageWithScale(double scale) const;
    // The image's alpha filled with the colour (a mask painted in one colour).
    std::shared_ptr<GXImage> flatImageWithColor(const GXColor& color) const;
    // The image turned over left to right (a glyph for right-to-left text).
    std::shared_ptr<GXImage> horizontallyMirroredImage() const;
    // The same picture held as coverage alone, one byte a pixel, when every pixel is white or every
    // pixel is black (a mask); nullptr for any other picture. Drawn, used as a mask, read or coded,
    // it gives the same pixels as the full-colour picture; never draw into it in place.
    std::shared_ptr<GXImage> alphaOnlyImage() const;
    bool isAlphaOnly() const;
    // Whether every pixel is fully opaque, so that the picture hides whatever lies under it. The
    // image's own pixels are read once (nobody changes them once it is handed around); pixels
    // someone else keeps, or painted only when read, are opaque only when their maker says so.
    bool isOpaque() const;
    // The image read as a distance field: each pixel's alpha is the signed distance from a shape's
    // edge, 0.5 on it, 1 and 0 kDistanceFieldRange points inside and outside. The shape (its edge
    // moved out by the offset, in points) is painted in the colour: filled, or with stroke only a
    // band of the line width along the edge; inverted, what lies outside instead. The edge fades
    // over 1 / sharpness points (one pixel when the sharpness is 0 or less).
    struct DistanceFieldStyle {
        GXColor color{0, 0, 0, 1};
        double offset = 0;
        double sharpness = 0;
        bool stroke = false;
        double lineWidth = 0;
        bool inverted = false;
        bool operator==(const DistanceFieldStyle&) const = default;
    };
    static constexpr double kDistanceFieldRange = 16;
    std::shared_ptr<GXImage> distanceFieldImage(const DistanceFieldStyle& style) const;

    // PNG coding; writing goes through the foundation's atomic file API.
    FNData pngData() const;
    bool writePNGToFile(const std::string& devicePath, std::string* error = nullptr) const;
    bool writePNGToHostPath(const std::string& hostPath, std::string* error = nullptr) const;
    // JPEG coding (quality 1 to 100) of the colours laid over black; JPEG keeps no transparency.
    FNData jpegData(int quality = 90) const;

    // The pixels, every row painted.
    cairo_surface_t* _surface() const
    {
        if (pending_)
            paintRows(0, height_);
        return surface_;
    }
    // The pixels as painted so far: for a draw that has painted the rows it samples, or a look at the format.
    cairo_surface_t* _paintedSurface() const { return surface_; }
    std::string description() const override;
    // For a context drawing into these very pixels: what was known of their opacity no longer holds.
    void _pixelsWillChange() const;

private:
    GXImage(cairo_surface_t* surface, double scale);
    static std::shared_ptr<GXImage> adopt(cairo_surface_t* surface, double scale);
    FNRect readInkPixelBounds() const;

    struct PendingRows;

    cairo_surface_t* surface_;
    mutable std::unique_ptr<PendingRows> pending_;
    int width_;
    int height_;
    double scale_;
    // Whether the pixels are the image's own, so that reading their opacity once holds (an image
    // painted when read: once every row is).
    mutable bool ownsPixels_ = true;
    enum class Opacity : std::uint8_t { Unknown, Opaque, Transparent };
    mutable std::atomic<Opacity> opacity_{Opacity::Unknown};
    mutable std::atomic<std::uint64_t> digest_{0};
    mutable std::atomic<bool> digestKnown_{false};
    // The ink's left, top, right and bottom edges, sixteen bits each, once read.
    mutable std::atomic<std::uint64_t> ink_{0};
    mutable std::atomic<bool> inkKnown_{false};
    mutable std::atomic<std::uint64_t> stamp_;
};
