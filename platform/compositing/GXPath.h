#pragma once

#include "compositing/GXImage.h"
#include "foundation/FNGeometry.h"

#include <vector>

// An outline to fill: subpaths of straight lines and circular arcs, in points. Angles are in
// radians from the positive x axis; with y pointing down, a clockwise arc runs to larger angles.
class GXContext;

class GXPath {
public:
    struct Element {
        enum class Kind { Move, Line, Arc, Close };
        Kind kind = Kind::Move;
        FNPoint point;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        bool clockwise = true;
        bool operator==(const Element&) const = default;
    };

    void moveTo(FNPoint point) { elements_.push_back(element(Element::Kind::Move, point)); }
    void lineTo(FNPoint point) { elements_.push_back(element(Element::Kind::Line, point)); }
    // An arc around the centre; a line joins it to the current point, if any.
    void addArc(FNPoint center, double radius, double startAngle, double endAngle, bool clockwise)
    {
        Element arc = element(Element::Kind::Arc, center);
        arc.radius = radius;
        arc.startAngle = startAngle;
        arc.endAngle = endAngle;
        arc.clockwise = clockwise;
        elements_.push_back(arc);
    }
    void close() { elements_.push_back(element(Element::Kind::Close, {})); }
    void appendElement(const Element& element) { elements_.push_back(element); }
    void addRect(const FNRect& rect);
    void addEllipseInRect(const FNRect& rect);
    void append(const GXPath& other) { elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end()); }
    // Every point and centre moved by (dx, dy).
    void translate(double dx, double dy);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // The smallest rectangle holding every point and every arc's whole circle.
    FNRect bounds() const;
    bool operator==(const GXPath&) const = default;

    // Fills the inside by the non-zero winding rule, or by the even-odd rule (overlaps cut holes).
    void fillInContext(GXContext& context, const GXColor& color, bool evenOdd = false) const;
    // Fills the rectangle with colours changing along the line from start to end, each at its
    // location (0 to 1 along the line); nothing when colours and locations do not pair up.
    static void fillLinearGradient(GXContext& context, const FNRect& rect, FNPoint start, FNPoint end,
                                   const std::vector<GXColor>& colors, const std::vector<double>& locations);

private:
    static Element element(Element::Kind kind, FNPoint point)
    {
        Element made;
        made.kind = kind;
        made.point = point;
        return made;
    }

    std::vector<Element> elements_;
};
