#pragma once

#include "compositing/GXFont.h"
#include "compositing/GXImage.h"

#include <memory>
#include <string>

class GXContext;

// What happens to a line too wide for its box.
enum class GXLineBreak {
    Clip,           // drawn whole, cut at the box's edge
    TruncateTail,   // ends in an ellipsis
    TruncateMiddle, // loses its middle to an ellipsis
};

// How a line of text is drawn: font, colour, extra room after each character (negative kerning
// tightens; whitespace may take its own), and what a line too wide does.
struct GXTextAttributes {
    GXFont font;
    GXColor color{0, 0, 0, 1};
    double kerning = 0;
    double whitespaceKerning = 0;
    GXLineBreak lineBreak = GXLineBreak::Clip;
};

// One line of text laid out by the text engine (Pango over the fixed face): measured and drawn
// with the same layout, so a measured box is exactly what drawing fills. Main thread only.
class GXTextLayout {
public:
    GXTextLayout(const std::string& text, const GXTextAttributes& attributes);
    ~GXTextLayout();
    GXTextLayout(const GXTextLayout&) = delete;
    GXTextLayout& operator=(const GXTextLayout&) = delete;

    // The size of the line, in points, when it must fit the width (a width of zero or less is
    // unbounded): a truncating line is truncated to fit, a clipping one keeps its whole width.
    // The height is the font's line height.
    FNSize sizeForWidth(double width) const;
    // Draws the line with its top left at the rectangle's origin, truncated to its width or clipped
    // to the rectangle.
    void drawInRect(GXContext& context, const FNRect& rect) const;
    // The distance from the line's top to its baseline, in points.
    double baseline() const;

    const std::string& text() const { return text_; }

private:
    struct Layout;
    void prepareForWidth(double width) const;

    std::string text_;
    GXTextAttributes attributes_;
    std::unique_ptr<Layout> layout_;
};
