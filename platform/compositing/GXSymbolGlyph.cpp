/*
 * Turns a symbol's name into a glyph and draws that glyph as cairo paths, fitted into a rectangle
 * or rendered as an image of its own. Drawing goes from GXDrawSymbolGlyph, which moves and scales
 * the context to the glyph's design box, to drawGlyph, which picks the shapes, and GlyphPen, which
 * issues the cairo calls. The current path lives in the cairo context, not in the pen: path calls
 * add to it, and a stroke or fill paints it and clears it. Coordinates in drawGlyph therefore hold
 * only within the box that GXSymbolGlyphDesignSize gives for the same glyph.
 */
#include "compositing/GXSymbolGlyph.h"

#include "compositing/GXContext.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The outline symbols are drawn in a 30-point box with 2-point strokes.
constexpr FNSize kOutlineBox{30, 30};
// In design points, so it grows with the glyph: an outline symbol drawn into a 60-point square
// gets 4-point strokes.
constexpr double kStroke = 2;

// The length is part of the type, so a new name needs the count raised with it; one initialiser
// too many does not compile.
constexpr std::array<std::pair<std::string_view, GXSymbolGlyph>, 33> kGlyphNames = {{
    {"ComposeNew", GXSymbolGlyph::ComposeNew},     {"Play", GXSymbolGlyph::Play},
    {"Pause", GXSymbolGlyph::Pause},               {"Add", GXSymbolGlyph::Add},
    {"Location", GXSymbolGlyph::Location},         {"Search", GXSymbolGlyph::Search},
    {"Share", GXSymbolGlyph::Share},               {"Prohibit", GXSymbolGlyph::Prohibit},
    {"Contact", GXSymbolGlyph::Contact},           {"Home", GXSymbolGlyph::Home},
    {"MarkLocation", GXSymbolGlyph::MarkLocation}, {"Favorite", GXSymbolGlyph::Favorite},
    {"Love", GXSymbolGlyph::Love},                 {"Cloud", GXSymbolGlyph::Cloud},
    {"Invitation", GXSymbolGlyph::Invitation},     {"Confirmation", GXSymbolGlyph::Confirmation},
    {"Mail", GXSymbolGlyph::Mail},                 {"Message", GXSymbolGlyph::Message},
    {"Date", GXSymbolGlyph::Date},                 {"Time", GXSymbolGlyph::Time},
    {"CapturePhoto", GXSymbolGlyph::CapturePhoto}, {"CaptureVideo", GXSymbolGlyph::CaptureVideo},
    {"Task", GXSymbolGlyph::Task},                 {"TaskCompleted", GXSymbolGlyph::TaskCompleted},
    {"Alarm", GXSymbolGlyph::Alarm},               {"Bookmark", GXSymbolGlyph::Bookmark},
    {"Shuffle", GXSymbolGlyph::Shuffle},           {"Audio", GXSymbolGlyph::Audio},
    {"Update", GXSymbolGlyph::Update},             {"Previous", GXSymbolGlyph::Previous},
    {"Next", GXSymbolGlyph::Next},                 {"QuietSpeaker", GXSymbolGlyph::QuietSpeaker},
    {"LoudSpeaker", GXSymbolGlyph::LoudSpeaker},
}};

// A pen over the context's drawing, in the glyph's design points: outlines are stroked with
// round ends and joins, shapes filled, both in the ink.
class GlyphPen {
public:
    // The cairo context is borrowed, with no reference taken, and must outlive the pen. The ink is
    // copied, and the extra alpha multiplies the ink's own.
    GlyphPen(cairo_t* cairo, const GXColor& ink, double alpha) : cairo_(cairo), ink_(ink), alpha_(alpha) {}

    // Starts a new subpath and keeps those already built, so one stroke can paint several separate
    // lines.
    GlyphPen& move(double x, double y)
    {
        cairo_move_to(cairo_, x, y);
        return *this;
    }
    GlyphPen& line(double x, double y)
    {
        cairo_line_to(cairo_, x, y);
        return *this;
    }
    GlyphPen& curve(double x1, double y1, double x2, double y2, double x, double y)
    {
        cairo_curve_to(cairo_, x1, y1, x2, y2, x, y);
        return *this;
    }
    // An arc of the circle from the start angle to the end angle, clockwise on the screen when the
    // end is the larger; a line joins it to the current point.
    GlyphPen& arc(double cx, double cy, double radius, double startDegrees, double endDegrees)
    {
        const double start = startDegrees * kPi / 180, end = endDegrees * kPi / 180;
        // The order of the angles picks the direction because cairo_arc adds whole turns to an end
        // smaller than the start, and cairo_arc_negative takes them off a larger one. Angles past
        // 360 are thus meaningful: 150 to 390 sweeps 240 degrees clockwise over the top.
        if (end >= start)
            cairo_arc(cairo_, cx, cy, radius, start, end);
        else
            cairo_arc_negative(cairo_, cx, cy, radius, start, end);
        return *this;
    }
    GlyphPen& circle(double cx, double cy, double radius)
    {
        // Drops the current point; without this the arc would be joined to the previous shape by a
        // line.
        cairo_new_sub_path(cairo_);
        cairo_arc(cairo_, cx, cy, radius, 0, 2 * kPi);
        cairo_close_path(cairo_);
        return *this;
    }
    // Only the corners are drawn, clockwise from the top right; cairo's joining lines between arcs
    // make the sides. The radius must not exceed half the shorter side: a height of 16.5 with
    // radius 8 leaves half a point of straight side.
    GlyphPen& roundedRect(double x, double y, double width, double height, double radius)
    {
        cairo_new_sub_path(cairo_);
        cairo_arc(cairo_, x + width - radius, y + radius, radius, -kPi / 2, 0);
        cairo_arc(cairo_, x + width - radius, y + height - radius, radius, 0, kPi / 2);
        cairo_arc(cairo_, x + radius, y + height - radius, radius, kPi / 2, kPi);
        cairo_arc(cairo_, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
        cairo_close_path(cairo_);
        return *this;
    }
    GlyphPen& polygon(std::initializer_list<FNPoint> points)
    {
        // With no current point, the first cairo_line_to below acts as a move, so the loop needs
        // no special case for it.
        cairo_new_sub_path(cairo_);
        for (const FNPoint& point : points)
            cairo_line_to(cairo_, point.x, point.y);
        cairo_close_path(cairo_);
        return *this;
    }
    GlyphPen& close()
    {
        cairo_close_path(cairo_);
        return *this;
    }
    // A filled arrowhead whose tip is the point, pointing along the angle.
    GlyphPen& arrowHead(double x, double y, double degrees, double length)
    {
        const double angle = degrees * kPi / 180;
        const double dx = std::cos(angle), dy = std::sin(angle);
        // The base's centre lies the length behind the tip, and its corners half to either side at
        // right angles. For tip (27, 9), angle 0 and length 4.5, the corners are (22.5, 12.825)
        // and (22.5, 5.175).
        const double baseX = x - dx * length, baseY = y - dy * length;
        const double half = length * 0.85;
        polygon({{x, y}, {baseX - dy * half, baseY + dx * half}, {baseX + dy * half, baseY - dx * half}});
        // The fill takes the whole current path, so a shaft must be stroked before its head is
        // added.
        return fill();
    }

    // Painting clears the path and the current point, so whatever follows must begin afresh. The
    // width is measured in the scaled design points in force at this call.
    GlyphPen& stroke(double width = kStroke)
    {
        source();
        cairo_set_line_width(cairo_, width);
        cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cairo_);
        return *this;
    }
    GlyphPen& fill()
    {
        source();
        cairo_fill(cairo_);
        return *this;
    }

private:
    // Set again before each paint, so the pen does not depend on the source the context had
    // before.
    void source() { cairo_set_source_rgba(cairo_, ink_.red, ink_.green, ink_.blue, ink_.alpha * alpha_); }

    cairo_t* cairo_;
    const GXColor ink_;
    const double alpha_;
};

// A five-pointed star around the centre, its first point up.
void starPath(GlyphPen& pen, double cx, double cy, double outer, double inner)
{
    // Ten corners 36 degrees apart alternate between the outer and inner radius. Starting at -90
    // degrees points up because y runs down: centre (15, 16) and outer radius 11.5 put the first
    // corner at (15, 4.5).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -kPi / 2 + i * kPi / 5;
        const double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        if (i == 0)
            pen.move(x, y);
        else
            pen.line(x, y);
    }
    pen.close();
}

// Only builds the path; the stroke is left to the caller. With top 8 and bottom 23 the flap runs
// from (5, 9.5) down to (15, 16.25) and up to (25, 9.5).
void envelopePath(GlyphPen& pen, double top, double bottom)
{
    pen.roundedRect(4, top, 22, bottom - top, 2);
    pen.move(5, top + 1.5).line(15, top + (bottom - top) * 0.55).line(25, top + 1.5);
}

// The transport glyphs keep the media controls' own drawing: a 26 by 22 box.
void triangle(GlyphPen& pen, double left, double width, bool pointingRight)
{
    const double top = 3, bottom = 19, middle = 11;
    if (pointingRight)
        pen.polygon({{left, top}, {left + width, middle}, {left, bottom}});
    else
        pen.polygon({{left + width, top}, {left, middle}, {left + width, bottom}});
    pen.fill();
}

// Each case must paint all it builds, since a path left over would be lost or join the next paint.
// A glyph without a case draws nothing.
void drawGlyph(GlyphPen& pen, GXSymbolGlyph glyph)
{
    switch (glyph) {
    case GXSymbolGlyph::ComposeNew:
        // The outline stays open at the top right, where the pencil crosses it. Control points 1.1
        // along approximate quarter circles of radius 2.
        pen.move(15, 6).line(7, 6).curve(5.9, 6, 5, 6.9, 5, 8).line(5, 23).curve(5, 24.1, 5.9, 25, 7, 25);
        pen.line(22, 25).curve(23.1, 25, 24, 24.1, 24, 23).line(24, 15).stroke();
        // The pencil, slanting up to the right, its point on the page.
        pen.polygon({{25.2, 3.4}, {27.3, 5.5}, {15.6, 17.2}, {13.5, 15.1}}).fill();
        pen.polygon({{13.5, 15.1}, {15.6, 17.2}, {11.9, 18.8}}).fill();
        break;
    case GXSymbolGlyph::Play:
        triangle(pen, 7, 14, true);
        break;
    case GXSymbolGlyph::Pause:
        pen.polygon({{7, 3}, {11.5, 3}, {11.5, 19}, {7, 19}}).fill();
        pen.polygon({{14.5, 3}, {19, 3}, {19, 19}, {14.5, 19}}).fill();
        break;
    case GXSymbolGlyph::Previous:
        // The two triangles, 12 wide from 1 and from 13, touch at 13 and together span 1 to 25 of
        // the 26-point box.
        triangle(pen, 1, 12, false);
        triangle(pen, 13, 12, false);
        break;
    case GXSymbolGlyph::Next:
        triangle(pen, 1, 12, true);
        triangle(pen, 13, 12, true);
        break;
    case GXSymbolGlyph::QuietSpeaker:
    case GXSymbolGlyph::LoudSpeaker:
        // Both speakers share this body and box, so changing from one to the other does not shift
        // it; the quiet one leaves the right side empty.
        pen.polygon({{2, 6.5}, {6, 6.5}, {10.5, 2.5}, {10.5, 15.5}, {6, 11.5}, {2, 11.5}}).fill();
        if (glyph == GXSymbolGlyph::LoudSpeaker) {
            pen.polygon({{12.5, 7}, {14, 7}, {14, 11}, {12.5, 11}}).fill();
            pen.polygon({{15.5, 5}, {17, 5}, {17, 13}, {15.5, 13}}).fill();
        }
        break;
    case GXSymbolGlyph::Add:
        // Both bars go into one stroke, so a translucent ink is not laid down twice where they
        // cross.
        pen.move(15, 5).line(15, 25).move(5, 15).line(25, 15).stroke(2.5);
        break;
    case GXSymbolGlyph::Location:
        pen.polygon({{25, 5}, {5, 13.5}, {14, 16}, {16.5, 25}}).stroke();
        break;
    case GXSymbolGlyph::Search:
        pen.circle(13, 13, 7.5).stroke();
        // The handle starts about 7.9 from the lens's centre, within the thickness of its ring.
        pen.move(18.6, 18.6).line(25, 25).stroke(2.8);
        break;
    case GXSymbolGlyph::Share:
        pen.move(11, 11).line(7, 11).line(7, 26).line(23, 26).line(23, 11).line(19, 11).stroke();
        pen.move(15, 4).line(15, 18).stroke();
        pen.move(10.5, 8.5).line(15, 4).line(19.5, 8.5).stroke();
        break;
    case GXSymbolGlyph::Prohibit:
        pen.circle(15, 15, 10.5).stroke();
        // The ends lie about 10.5 from the centre, on the ring itself.
        pen.move(7.6, 7.6).line(22.4, 22.4).stroke();
        break;
    case GXSymbolGlyph::Contact:
        pen.circle(15, 15, 11).stroke();
        pen.circle(15, 12, 4).stroke();
        pen.move(8, 22.8).curve(9.5, 19.5, 12, 18, 15, 18).curve(18, 18, 20.5, 19.5, 22, 22.8).stroke();
        break;
    case GXSymbolGlyph::Home:
        pen.move(4, 15).line(15, 5).line(26, 15).stroke();
        pen.move(8, 12.5).line(8, 25).line(22, 25).line(22, 12.5).stroke();
        pen.move(12.5, 25).line(12.5, 19).line(17.5, 19).line(17.5, 25).stroke();
        break;
    case GXSymbolGlyph::MarkLocation:
        // A pin: its head over the point it marks.
        pen.arc(15, 12, 7.5, 150, 390).line(15, 26.5).close().stroke();
        pen.circle(15, 12, 2.6).fill();
        break;
    case GXSymbolGlyph::Favorite:
        starPath(pen, 15, 16, 11.5, 4.8);
        pen.stroke();
        break;
    case GXSymbolGlyph::Love:
        pen.move(15, 25).curve(3, 17.5, 3.5, 6, 10, 6).curve(12.5, 6, 14.2, 7.6, 15, 9.5);
        pen.curve(15.8, 7.6, 17.5, 6, 20, 6).curve(26.5, 6, 27, 17.5, 15, 25).close().stroke();
        break;
    case GXSymbolGlyph::Cloud:
        // Three arcs joined by short lines, with close drawing the flat base from (21.5, 23) back
        // to (9, 23). The last ends at 450, not 90, because a smaller end would turn it
        // anticlockwise and bulge it inwards.
        pen.move(9, 23).arc(9, 18, 5, 90, 270).arc(15, 12.5, 6.5, 200, 335).arc(21.5, 17.5, 5.5, 270, 450).close().stroke();
        break;
    case GXSymbolGlyph::Invitation:
        // An envelope whose letter stands out of it.
        pen.move(9, 14).line(9, 5).line(21, 5).line(21, 14).stroke();
        pen.move(12, 9).line(18, 9).stroke(1.5);
        pen.move(4, 13).line(4, 25).line(26, 25).line(26, 13).stroke();
        pen.move(4, 13).line(15, 20).line(26, 13).stroke();
        break;
    case GXSymbolGlyph::Confirmation:
        pen.circle(15, 15, 11).stroke();
        pen.move(9.5, 15.5).line(13.5, 19.5).line(21, 11).stroke();
        break;
    case GXSymbolGlyph::Mail:
        envelopePath(pen, 8, 23);
        pen.stroke();
        break;
    case GXSymbolGlyph::Message:
        // The tail's ends sit at 21.5, the bubble's bottom edge (5 + 16.5), which closes its open
        // side.
        pen.move(10, 21.5).line(6.5, 26).line(15, 21.5).stroke();
        pen.roundedRect(4, 5, 22, 16.5, 8).stroke();
        break;
    case GXSymbolGlyph::Date:
        pen.roundedRect(5, 7, 20, 18, 2.5).stroke();
        pen.move(5, 12).line(25, 12).stroke();
        pen.move(10, 4.5).line(10, 8.5).move(20, 4.5).line(20, 8.5).stroke();
        // Six 2.5-point squares, at x 9, 14 and 19 and y 15 and 19.5, fit below the header line at
        // 12.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const double x = 9 + column * 5, y = 15 + row * 4.5;
                pen.polygon({{x, y}, {x + 2.5, y}, {x + 2.5, y + 2.5}, {x, y + 2.5}}).fill();
            }
        break;
    case GXSymbolGlyph::Time:
        pen.circle(15, 15, 11).stroke();
        pen.move(15, 8).line(15, 15).line(20, 18).stroke();
        break;
    case GXSymbolGlyph::CapturePhoto:
        pen.roundedRect(4, 9, 22, 15, 2.5).stroke();
        pen.move(10.5, 9).line(12.5, 6).line(17.5, 6).line(19.5, 9).stroke();
        pen.circle(15, 16.5, 4).stroke();
        break;
    case GXSymbolGlyph::CaptureVideo:
        pen.roundedRect(3, 9, 17, 13, 2.5).stroke();
        pen.polygon({{20, 13.5}, {27, 10}, {27, 21}, {20, 17.5}}).stroke();
        break;
    case GXSymbolGlyph::Task:
        pen.roundedRect(6, 6, 18, 18, 3.5).stroke();
        break;
    case GXSymbolGlyph::TaskCompleted:
        pen.roundedRect(6, 6, 18, 18, 3.5).stroke();
        pen.move(10.5, 15).line(14, 18.5).line(20, 11.5).stroke();
        break;
    case GXSymbolGlyph::Alarm:
        pen.circle(15, 16.5, 9).stroke();
        pen.move(15, 11.5).line(15, 16.5).line(18.5, 18.5).stroke();
        pen.move(4.5, 8).line(8.5, 4).move(25.5, 8).line(21.5, 4).stroke(2.5);
        pen.move(9, 23.5).line(7, 26.5).move(21, 23.5).line(23, 26.5).stroke();
        break;
    case GXSymbolGlyph::Bookmark:
        pen.polygon({{8, 4}, {22, 4}, {22, 26}, {15, 20}, {8, 26}}).stroke();
        break;
    case GXSymbolGlyph::Shuffle:
        pen.move(4, 9).line(9, 9).curve(15, 9, 15, 21, 21, 21).line(23, 21).stroke();
        pen.move(4, 21).line(9, 21).curve(15, 21, 15, 9, 21, 9).line(23, 9).stroke();
        // The shafts stop at 23, just inside heads whose bases are at 22.5, so their round caps
        // stay hidden.
        pen.arrowHead(27, 9, 0, 4.5).arrowHead(27, 21, 0, 4.5);
        break;
    case GXSymbolGlyph::Audio:
        pen.polygon({{4, 12}, {8.5, 12}, {14, 6.5}, {14, 23.5}, {8.5, 18}, {4, 18}}).fill();
        // Each wave is stroked by itself; in one path the second arc would be joined to the first
        // by a line.
        pen.arc(15, 15, 5, -45, 45).stroke();
        pen.arc(15, 15, 9.5, -45, 45).stroke();
        break;
    case GXSymbolGlyph::Update: {
        // A circle nearly closed, turning clockwise, its arrow at the open end.
        pen.arc(15, 15, 9.5, -60, 225).stroke();
        const double end = 225 * kPi / 180;
        // The arc ends near (8.3, 8.3), and the tip is pushed about 3.1 points further along the
        // tangent. The heading is 225 + 90 for a clockwise tangent, plus 15 to lean into the
        // curve.
        pen.arrowHead(15 + 9.5 * std::cos(end) + 2.2, 15 + 9.5 * std::sin(end) - 2.2, 225 + 90 + 15, 5);
        break;
    }
    }
}

} // namespace

std::optional<GXSymbolGlyph> GXSymbolGlyphNamed(std::string_view name)
{
    // The match is exact, including case, and an unknown name gives no glyph.
    for (const auto& [word, glyph] : kGlyphNames)
        if (word == name)
            return glyph;
    return std::nullopt;
}

FNSize GXSymbolGlyphDesignSize(GXSymbolGlyph glyph)
{
    switch (glyph) {
    case GXSymbolGlyph::Play:
    case GXSymbolGlyph::Pause:
    case GXSymbolGlyph::Previous:
    case GXSymbolGlyph::Next:
        return {26, 22};
    case GXSymbolGlyph::QuietSpeaker:
    case GXSymbolGlyph::LoudSpeaker:
        return {18, 18};
    // A glyph added to drawGlyph with another box needs its own case here, or it is scaled and
    // centred as if drawn in 30 by 30.
    default:
        return kOutlineBox;
    }
}

void GXDrawSymbolGlyph(GXContext& context, GXSymbolGlyph glyph, const FNRect& rect, const GXColor& ink)
{
    const FNSize design = GXSymbolGlyphDesignSize(glyph);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The smaller ratio keeps the proportions, and the spare room is split evenly: a 26 by 22
    // glyph in a 52 by 22 rectangle has scale 1 and 13 points free on each side.
    const double scale = std::min(rect.width() / design.width, rect.height() / design.height);
    cairo_t* cairo = context._cairo();
    cairo_save(cairo);
    // cairo_save does not cover the path, so one already begun would be painted with the glyph.
    // The restore does not bring it back either.
    cairo_new_path(cairo);
    // The move comes before the scale, so its offsets are in the rectangle's units, not design
    // points.
    cairo_translate(cairo, rect.midX() - design.width * scale / 2, rect.midY() - design.height * scale / 2);
    cairo_scale(cairo, scale, scale);
    GlyphPen pen(cairo, ink, context.alpha());
    drawGlyph(pen, glyph);
    cairo_restore(cairo);
}

std::shared_ptr<GXImage> GXSymbolGlyphImage(GXSymbolGlyph glyph, FNSize size, double scale, const GXColor& ink)
{
    // An empty or negative size gives null, before a context is made for it.
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    GXContext context(size, scale);
    GXDrawSymbolGlyph(context, glyph, {{0, 0}, size}, ink);
    return context.takeImage();
}
