/*
 * Records a shape as a list of move, line, arc and close elements, and hands it to cairo only when
 * it is filled. The shape helpers append to that list, translation and bounds work on the stored
 * points alone, and filling replays the elements in order. The gradient fill stands apart: it
 * paints a plain rectangle and reads none of the elements. Both fills scale colour alpha by the
 * context's alpha.
 */
#include "compositing/GXPath.h"

#include "compositing/GXContext.h"

#include <cairo.h>

#include <algorithm>
#include <limits>

// With positive sizes, rectangles added here wind the same way, so one nested in another leaves a
// hole only under the even-odd rule.
void GXPath::addRect(const FNRect& rect)
{
    moveTo(rect.origin);
    lineTo({rect.origin.x + rect.size.width, rect.origin.y});
    lineTo({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
    lineTo({rect.origin.x, rect.origin.y + rect.size.height});
    close();
}

void GXPath::addEllipseInRect(const FNRect& rect)
{
    // Circles only: an ellipse's flatter axis is taken for both.
    const double radius = std::min(rect.size.width, rect.size.height) / 2;
    const FNPoint center{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    // Starts where the arc does, at angle 0, since cairo joins the current point to an arc's start
    // with a line. A 40 by 20 rect at the origin gives radius 10 and starts at (30, 10).
    moveTo({center.x + radius, center.y});
    addArc(center, radius, 0, 2 * 3.14159265358979323846, true);
    close();
}

void GXPath::translate(double dx, double dy)
{
    for (auto& element : elements_) {
        element.point.x += dx;
        element.point.y += dy;
    }
}

FNRect GXPath::bounds() const
{
    if (elements_.empty())
        return {};
    // Inverted limits let the first point set all four; they stay inverted when there are only
    // closes, which gives the empty rect below.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const auto& element : elements_) {
        if (element.kind == Element::Kind::Close)
            continue;
        // An arc counts as its whole circle, whatever its angles: a quarter arc of radius 10 still
        // reports 20 by 20.
        const double reach = element.kind == Element::Kind::Arc ? element.radius : 0;
        minX = std::min(minX, element.point.x - reach);
        minY = std::min(minY, element.point.y - reach);
        maxX = std::max(maxX, element.point.x + reach);
        maxY = std::max(maxY, element.point.y + reach);
    }
    if (minX > maxX)
        return {};
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

void GXPath::fillInContext(GXContext& context, const GXColor& color, bool evenOdd) const
{
    if (elements_.empty())
        return;
    cairo_t* cairo = context._cairo();
    cairo_save(cairo);
    // cairo_save doesn't cover the current path, so leftovers must be dropped here or they would
    // be filled too.
    cairo_new_path(cairo);
    for (const auto& element : elements_) {
        switch (element.kind) {
        case Element::Kind::Move:
            cairo_move_to(cairo, element.point.x, element.point.y);
            break;
        case Element::Kind::Line:
            cairo_line_to(cairo, element.point.x, element.point.y);
            break;
        case Element::Kind::Arc:
            if (element.clockwise)
                cairo_arc(cairo, element.point.x, element.point.y, element.radius, element.startAngle, element.endAngle);
            else
                cairo_arc_negative(cairo, element.point.x, element.point.y, element.radius, element.startAngle,
                                   element.endAngle);
            break;
        case Element::Kind::Close:
            cairo_close_path(cairo);
            break;
        }
    }
    cairo_set_fill_rule(cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha * context.alpha());
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void GXPath::fillLinearGradient(GXContext& context, const FNRect& rect, FNPoint start, FNPoint end,
                                const std::vector<GXColor>& colors, const std::vector<double>& locations)
{
    if (colors.empty() || colors.size() != locations.size() || rect.isEmpty())
        return;
    cairo_t* cairo = context._cairo();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (std::size_t i = 0; i < colors.size(); ++i)
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(locations[i], 0.0, 1.0), colors[i].red, colors[i].green,
                                          colors[i].blue, colors[i].alpha * context.alpha());
    cairo_save(cairo);
    cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_set_source(cairo, pattern);
    cairo_fill(cairo);
    cairo_restore(cairo);
    // The context held its own reference while the pattern was its source; this releases the one
    // from creation.
    cairo_pattern_destroy(pattern);
}
