#pragma once

#include "compositing/GXImage.h"
#include "compositing/GXPixelRows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_rectangle cairo_rectangle_t;
typedef struct _cairo_pattern cairo_pattern_t;

// A group's drawing kept after it was laid down, to lay it down again (see
// GXContext::endTransparencyLayerKeeping).
class GXKeptTransparencyLayer {
public:
    ~GXKeptTransparencyLayer();
    GXKeptTransparencyLayer(const GXKeptTransparencyLayer&) = delete;
    GXKeptTransparencyLayer& operator=(const GXKeptTransparencyLayer&) = delete;
    // The bytes its pixels hold.
    std::size_t byteCount() const;

private:
    friend class GXContext;
    GXKeptTransparencyLayer() = default;
    cairo_pattern_t* group_ = nullptr;
    // A group of our own takes the matrix it is laid down under; the painter's keeps its own.
    bool own_ = false;
    // Where the group holds ink (device pixels), the only pixels laid down; none: all of it.
    std::vector<cairo_rectangle_t> pieces_;
};

// How a drawing combines with what lies beneath.
enum class GXBlendMode {
    Normal,         // source over destination
    Copy,           // source replaces destination, transparency included
    DestinationIn,  // keeps destination only where the source covers it
    SourceAtop,     // source over destination, only where the destination is opaque
    Overlay,        // multiplies darks and screens lights of the destination by the source
    ColorDodge,     // brightens the destination by the source (vibrant text over a backdrop)
    ColorBurn,      // darkens the destination by the source, deepening its contrast
    PlusDarker,     // adds the source's darkness to the destination's, clamped at black
    PlusLighter,    // adds the source to the destination, clamped (vibrant light over a backdrop)
};

// Draws into an image in points (the image's scale applied), origin at the top left. Opening a
// context makes a fresh image of the size; image() hands out what has been drawn so far as a
// copy, so drawing may go on; takeImage() ends the drawing and hands over the image itself.
class GXContext : public FNObject {
public:
    GXContext(FNSize size, double scale, bool opaque = false);
    // Draws over an existing image's pixels (a copy of them).
    explicit GXContext(const std::shared_ptr<GXImage>& image);
    // Draws into the image's own pixels, for the image's maker while nobody else holds it (a bitmap
    // in a pool slot being filled).
    struct InPlace {};
    GXContext(const std::shared_ptr<GXImage>& image, InPlace);
    // A fresh image whose pixels start unset, for a drawing whose first part covers every pixel
    // opaquely (whatever lay there cannot show).
    struct Covered {};
    GXContext(FNSize size, double scale, Covered);
    ~GXContext() override;
    GXContext(const GXContext&) = delete;
    GXContext& operator=(const GXContext&) = delete;

    FNSize size() const { return size_; }
    double scale() const { return scale_; }

    void fillRect(const FNRect& rect, const GXColor& color, GXBlendMode mode = GXBlendMode::Normal);
    void fill(const GXColor& color, GXBlendMode mode = GXBlendMode::Normal) { fillRect({{0, 0}, size_}, color, mode); }
    // The image scaled into the rectangle.
    void drawImage(const GXImage& image, const FNRect& rect, GXBlendMode mode = GXBlendMode::Normal,
                   double alpha = 1);
    // A part of the image (in the image's unit coordinates) scaled into the rectangle.
    void drawImagePart(const GXImage& image, const FNRect& unitRect, const FNRect& rect,
                       GXBlendMode mode = GXBlendMode::Normal, double alpha = 1);
    // The triangle of the image (in its points) laid onto the triangle of the context, stretched,
    // sheared or turned as the corners ask. Its edges are not smoothed, so triangles that share an
    // edge meet without a seam.
    void drawImageTriangle(const GXImage& image, const std::array<FNPoint, 3>& from, const std::array<FNPoint, 3>& to);
    // A vertical gradient from the top colour to the bottom one.
    void fillVerticalGradient(const FNRect& rect, const GXColor& top, const GXColor& bottom);
    void fillEllipse(const FNRect& rect, const GXColor& color);
    // A rectangle with all four corners rounded at the radius.
    void fillRoundedRect(const FNRect& rect, double radius, const GXColor& color);
    // A line of the width just inside the rectangle's edge, its outer corners rounded at the radius
    // (its inner ones at the radius less the width).
    void fillRoundedRectBorder(const FNRect& rect, double radius, double width, const GXColor& color);

    // Circles and wedges about a centre, angles in radians clockwise from three o'clock (y grows
    // downwards). With the copy mode only the shape's own pixels are replaced.
    void fillCircle(FNPoint center, double radius, const GXColor& color, GXBlendMode mode = GXBlendMode::Normal);
    void strokeCircle(FNPoint center, double radius, double lineWidth, const GXColor& color,
                      GXBlendMode mode = GXBlendMode::Normal);
    void strokeLine(FNPoint from, FNPoint to, double lineWidth, const GXColor& color);
    // A closed shape through the points in order, filled, or outlined with joins mitred.
    void fillPolygon(const std::vector<FNPoint>& points, const GXColor& color);
    void strokePolygon(const std::vector<FNPoint>& points, double lineWidth, const GXColor& color);
    void fillWedge(FNPoint center, double radius, double startAngle, double endAngle, const GXColor& color,
                   GXBlendMode mode = GXBlendMode::Normal);
    // The disc, shown only as far as the mask image's alpha (drawn over the rectangle) covers it.
    void fillCircleMaskedByImage(FNPoint center, double radius, const GXColor& color, const GXImage& mask,
                                 const FNRect& maskRect, GXBlendMode mode = GXBlendMode::Normal);
    void clipToCircle(FNPoint center, double radius);

    // State: saved and restored in pairs.
    void save();
    void restore();
    void concatTransform(const FNAffineTransform& transform);
    void clipToRect(const FNRect& rect);
    void clipToRoundedRect(const FNRect& rect, double radius);
    // The rectangle around what the clip lets through, in the current user space.
    FNRect clipBounds() const;
    // Whether the clip lets every pixel through wholly or not at all (whole-pixel rectangles), so
    // that a drawing covering it leaves nothing of what lay there, not even at its edges.
    bool clipsToWholePixels() const;
    // What is drawn between the two goes to an offscreen group as large as the clip, then onto the
    // target at the opacity: several overlapping drawings fade as one. Given the pieces (in user
    // space) outside which the drawing lays no ink, only the pixels holding them are cleared and
    // laid down, where the clip is whole pixels and the pieces leave much of it out.
    void beginTransparencyLayer(const std::vector<FNRect>& inkPieces = {});
    // The same, for a subtree whose drawing covers every pixel of the clip opaquely: where the clip
    // is whole pixels the group's pixels start unset rather than cleared (a screen-sized group
    // painted over at once).
    void beginCoveredTransparencyLayer();
    void endTransparencyLayer(double opacity, GXBlendMode mode = GXBlendMode::Normal);
    // The same, handing back the group's drawing, which can be laid down again as it stands under
    // the same transform and clip (a fading picture whose drawing has not changed since).
    std::shared_ptr<GXKeptTransparencyLayer> endTransparencyLayerKeeping(double opacity,
                                                                         GXBlendMode mode = GXBlendMode::Normal);
    void layDownKeptTransparencyLayer(const GXKeptTransparencyLayer& layer, double opacity,
                                      GXBlendMode mode = GXBlendMode::Normal);
    // Draws a kept group again over some of its pixels, under the transform and clip it was drawn
    // with: the whole device pixels holding the rectangles (user space) are cleared, and what is
    // drawn until the end goes there alone; the rest of the group keeps what it held. The end lays
    // the whole group down. False, and nothing begun, under a turning transform.
    bool beginRedrawingKeptTransparencyLayer(GXKeptTransparencyLayer& layer, const std::vector<FNRect>& damage);
    void endRedrawingKeptTransparencyLayer(const GXKeptTransparencyLayer& layer, double opacity,
                                           GXBlendMode mode = GXBlendMode::Normal);
    // What a drawing's pixels depend on besides what is drawn: the transform to the device pixels,
    // the clip (as whole-pixel rectangles) and the alpha, written to the words, and how many pixels
    // the clip lets through; false where the clip is not whole pixels.
    bool describeDrawingState(std::vector<std::uint64_t>& words, double& pixels) const;
    void setAlpha(double alpha) { alpha_ = alpha; }
    double alpha() const { return alpha_; }

    std::shared_ptr<GXImage> image() const;
    // What has been drawn, without a copy of its pixels: the context draws nothing after this.
    // An in-place context's image stays its maker's, so it is copied.
    std::shared_ptr<GXImage> takeImage();
    const std::shared_ptr<GXImage>& target() const;
    // For the text engine's drawing.
    cairo_t* _cairo() const;

private:
    void setOperator(GXBlendMode mode);
    // Lays the see-through colour over the rectangle's pixels by hand, where the rectangle falls on
    // whole pixels of an image under a clip of whole pixels; false, drawing nothing, elsewhere.
    bool blendColorOverWholePixels(const FNRect& rect, const GXColor& color);
    void beginPaintersTransparencyLayer();
    // Closes the innermost group, handing back its drawing to be laid down.
    std::shared_ptr<GXKeptTransparencyLayer> popTransparencyLayer();
    // A group of our own over a clip of whole-pixel rectangles, its pixels unset but for those of
    // the ink pieces when given (cleared, and the only ones laid down); false, and no group, when
    // the clip is not such or the pieces would not gain.
    bool beginOwnTransparencyLayer(const std::vector<FNRect>* inkPieces);
    // The whole device pixels holding any part of the rectangles (in user space, unturned).
    std::vector<cairo_rectangle_t> devicePixelsCovering(const std::vector<FNRect>& rects) const;
    // Whether the opaque picture drawn over the rectangle replaces every pixel the clip lets show.
    bool coversClipOpaquely(const GXImage& image, const FNRect& rect) const;
    // Draws into a group with source over, then sums its darkness onto the target.
    void drawSummingDarkness(const std::function<void()>& draw);
    void addRoundedRectPath(const FNRect& rect, double radius, bool newPath = true);
    // Clips to the whole device pixels the picture's ink can reach when its part is drawn over the
    // rectangle; false when it holds no ink (laid over, it changes nothing).
    bool clipToInkOf(const GXImage& image, const FNRect& unitRect, const FNRect& rect);
    // With the part's pixels as the user space: paints the rows of a lazily painted image the clip lets show.
    void paintSampledRows(const GXImage& image, double partTop);

    // An opaque picture laid down as a copy, pixel for pixel over whole pixels, is held back until
    // the next drawing, so that a see-through colour laid over it next (a dimmed wallpaper) is
    // blended on the way rather than over the copy afterwards.
    struct HeldCopy {
        cairo_surface_t* target = nullptr;
        cairo_surface_t* source = nullptr;
        // The target's pixels the copy writes, [x0, x1) by [y0, y1); the source's pixel of a
        // target pixel is shifted from it by the shift.
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        long shiftX = 0, shiftY = 0;
        // The source picture's stamp (0: its pixels may change unseen).
        std::uint64_t sourceStamp = 0;
    };
    // Holds back the copy of the image's part over the rectangle where it can be; false, holding
    // nothing, elsewhere.
    bool holdCopy(const GXImage& image, const FNRect& unitRect, const FNRect& rect);
    // A picture copied larger, straight, over a clip of one rectangle of whole pixels (a zoom's
    // snapshot): resampled here as the painter would, byte for byte; false for any other drawing.
    bool copyScaledUp(cairo_surface_t* source, double sourceX, double sourceY);
    // Writes the copy held back, if any: called before anything else touches the pixels.
    void writeHeldCopy() const;
    mutable std::optional<HeldCopy> heldCopy_;

    // A picture copied larger over the whole of a covered group is held back too: if nothing else
    // is drawn on the group before it is laid down, the samples go straight onto the target
    // beneath at the group's opacity, and the group's pixels are never written (a zoom's
    // snapshot fading in).
    struct HeldScaledCopy {
        cairo_surface_t* target = nullptr;
        cairo_surface_t* source = nullptr;
        // The target's pixels the copy writes, [x0, x1) by [y0, y1), and where it samples them.
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        GXPixelRows::ScaledSampling sampling;
    };
    mutable std::optional<HeldScaledCopy> heldScaledCopy_;
    void writeHeldScaledCopy() const;
    // Lays the innermost group down at the opacity as its held copy's samples blended straight
    // onto the target beneath, closing the group; false, changing nothing, where that would not
    // give the bytes the group's laying down gives.
    bool layDownHeldScaledCopy(double opacity);

    // A group of our own, drawn by a painter of its own into pixels not cleared first; the
    // painter of the context it goes down onto waits under it.
    struct CoveredLayer {
        cairo_t* outer = nullptr;
        cairo_surface_t* surface = nullptr;
        // The pixels of the pieces, the only ones laid down; none: the whole group.
        std::vector<cairo_rectangle_t> pieces;
    };
    // One entry per open group, empty for the painter's own groups.
    std::vector<CoveredLayer> layers_;

    FNSize size_;
    double scale_;
    double alpha_ = 1;
    std::shared_ptr<GXImage> target_;
    cairo_t* cairo_;
    bool inPlace_ = false;
};
