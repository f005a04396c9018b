/*
 * Small value types for points, sizes, rectangles, insets and affine transforms, compared field by
 * field with exact double equality. A rectangle keeps its origin and size as given, so a size may
 * be negative; minX() to maxY() put the edges in order, and the transform's rectangle overload
 * starts from them. Transforms are plain values too: concatenating() returns a new one and changes
 * neither operand.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// Plane geometry in points: the value types every layer passes around.

struct FNPoint {
    double x = 0;
    double y = 0;
    bool operator==(const FNPoint&) const = default;
};

struct FNSize {
    double width = 0;
    double height = 0;
    bool operator==(const FNSize&) const = default;
};

struct FNRect {
    FNPoint origin;
    FNSize size;

    static FNRect make(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }
    // With origin.x 10 and width -4 the edges are 6 and 10, so a rectangle drawn backwards still
    // has minX() below maxX().
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open: for x 0 and width 10, 0 is inside and 10 is not, so two rectangles that share an
    // edge never both claim a point on it. An empty rectangle contains nothing.
    bool containsPoint(FNPoint point) const
    {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    // Compares the stored fields, so x 10 with width -4 differs from x 6 with width 4 although
    // both cover the same span.
    bool operator==(const FNRect&) const = default;
};

struct FNEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const FNEdgeInsets&) const = default;
};

// An affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct FNAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static FNAffineTransform identity() { return {}; }
    // The angle is in radians; a quarter turn takes (1, 0) to about (0, 1).
    static FNAffineTransform rotation(double angle)
    {
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        return {cosine, sine, -sine, cosine, 0, 0};
    }
    static FNAffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static FNAffineTransform translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

    bool isIdentity() const { return *this == identity(); }
    // This transform, then the other.
    FNAffineTransform concatenating(const FNAffineTransform& t) const
    {
        // Order matters: scale(2, 2) followed by translation(10, 0) takes x = 1 to 12, while the
        // reverse order takes it to 22.
        return {a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx,
                tx * t.b + ty * t.d + t.ty};
    }
    FNPoint apply(FNPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest rectangle that holds the transformed corners.
    FNRect apply(const FNRect& r) const
    {
        // A rotation can make any of the four corners the outermost one, so two opposite corners
        // would not be enough.
        const FNPoint corners[] = {apply(FNPoint{r.minX(), r.minY()}), apply(FNPoint{r.maxX(), r.minY()}),
                                   apply(FNPoint{r.minX(), r.maxY()}), apply(FNPoint{r.maxX(), r.maxY()})};
        // Starting from a real corner, not from zero, keeps a box far from the origin from
        // stretching to include it.
        double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const FNPoint& corner : corners) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
        return FNRect::make(minX, minY, maxX - minX, maxY - minY);
    }
    bool operator==(const FNAffineTransform&) const = default;
};

std::string FNStringFromPoint(FNPoint point);
std::string FNStringFromSize(FNSize size);
std::string FNStringFromRect(const FNRect& rect);
// The texts above read back: "{x, y}", "{width, height}", "{{x, y}, {width, height}}", spaces
// allowed around the numbers; nothing for any other text.
std::optional<FNPoint> FNPointFromString(std::string_view text);
std::optional<FNSize> FNSizeFromString(std::string_view text);
std::optional<FNRect> FNRectFromString(std::string_view text);
