#pragma once

#include "compositing/GXFont.h"
#include "compositing/GXImage.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GXContext;
class GXImage;
typedef struct _PangoLayout PangoLayout;

// What happens to a line too wide for its box.
enum class GXLineBreak {
    Clip,           // drawn whole, cut at the box's edge
    TruncateTail,   // ends in an ellipsis
    TruncateMiddle, // loses its middle to an ellipsis
};

// Where each line of wrapped text lies across the width it is drawn in.
enum class GXTextAlignment { Left, Center, Right };

// A stretch of the text (UTF-8 bytes from start) set otherwise than the rest: its own font or
// colour, raised (positive) or lowered by a baseline offset in points. A run with an attachment
// is a picture inline instead of its characters: it takes the attachment bounds' width along the
// line, and stands from the baseline up by the bounds' origin (negative: down) to its height.
struct GXTextRun {
    std::size_t start = 0;
    std::size_t length = 0;
    std::optional<GXFont> font{};
    std::optional<GXColor> color{};
    double baselineOffset = 0;
    bool isAttachment = false;
    std::shared_ptr<GXImage> attachment{};
    FNRect attachmentBounds{};
};

// How the lines of one paragraph of the text (UTF-8 bytes from start, its break included) sit:
// extra room after each line, and bounds on a line's height (0: none).
struct GXTextParagraph {
    std::size_t start = 0;
    std::size_t length = 0;
    double lineSpacing = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
};

// How text is drawn: font, colour, extra room after each character (negative kerning tightens;
// whitespace may take its own), what a line too wide does, and how many lines it may take: 1 is
// one line as it stands; 0 wraps by word into as many lines as the width needs; more wraps into at
// most that many, the last one ending in an ellipsis when the text goes on.
struct GXTextAttributes {
    GXFont font;
    GXColor color{0, 0, 0, 1};
    double kerning = 0;
    double whitespaceKerning = 0;
    GXLineBreak lineBreak = GXLineBreak::Clip;
    int maximumNumberOfLines = 1;
    // Styled stretches over the font and colour above, and the room between lines: extra spacing
    // after each line, and bounds on a line's height (0: none): a line is as high as its fonts
    // make it, but no lower than the minimum and no higher than the maximum. Paragraphs listed
    // have room of their own.
    std::vector<GXTextRun> runs{};
    double lineSpacing = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    std::vector<GXTextParagraph> paragraphs{};
    GXTextAlignment alignment = GXTextAlignment::Left;
};

// Text laid out by the text engine (Pango over the fixed face), one line or wrapped: measured and
// drawn with the same layout, so a measured box is exactly what drawing fills. Main thread only.
class GXTextLayout {
public:
    GXTextLayout(const std::string& text, const GXTextAttributes& attributes);
    ~GXTextLayout();
    GXTextLayout(const GXTextLayout&) = delete;
    GXTextLayout& operator=(const GXTextLayout&) = delete;

    // The size of the line, in points, when it must fit the width (a width of zero or less is
    // unbounded): a truncating line is truncated to fit, a clipping one keeps its whole width.
    // The height is the font's line height. Wrapped text is as high as its lines.
    FNSize sizeForWidth(double width) const;
    // How many lines the text takes in the width (0 for no text).
    int lineCountForWidth(double width) const;
    // Where each character begins along a single line, in points from its start, and the extent
    // of the ink of the whole line (its image bounds) relative to the line's top left.
    std::vector<double> characterPositions() const;
    FNRect inkBounds() const;
    // Draws the line with its top left at the rectangle's origin, truncated to its width or clipped
    // to the rectangle.
    void drawInRect(GXContext& context, const FNRect& rect) const;
    // The distance from the line's top to its baseline, in points.
    double baseline() const;
    // From the top of the text laid out in the width to its first and to its last baseline.
    double firstBaselineForWidth(double width) const;
    double lastBaselineForWidth(double width) const;

    const std::string& text() const { return text_; }

    // How many text-engine layouts this thread has built: a size asked again is answered from
    // the kept measurements without one.
    static std::size_t layoutsBuilt();

private:
    struct Layout;
    PangoLayout* pangoLayout() const;
    void prepareForWidth(double width) const;

    std::string text_;
    GXTextAttributes attributes_;
    std::unique_ptr<Layout> layout_;
};
