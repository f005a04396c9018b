/*
 * Lays out, measures and draws one text with Pango. The constructor just stores the text and its
 * attributes; the PangoLayout is built at the first call that needs it and then reused, with
 * prepareForWidth setting the parts that hang on the width. Sizes of short plain texts are looked
 * up in a per-thread store first, so a repeated sizeForWidth may need no layout at all. The
 * layouts share GXTextEngine's one context, which drawInRect changes for the length of a draw. The
 * font metrics at the end lay out tiny texts through the same class, and line heights for runs and
 * paragraphs call back into them.
 */
#include "compositing/GXTextLayout.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXTextEngine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <unordered_map>

// Owns one reference to the Pango layout. The pointer stays null until pangoLayout() fills it, so
// an object answered from the store alone has nothing to release.
struct GXTextLayout::Layout {
    PangoLayout* layout = nullptr;
    ~Layout()
    {
        if (layout)
            g_object_unref(layout);
    }
};

namespace {

// With fromTheRight the two side alignments trade places, because Pango then takes "left" as the
// start edge, which is the right one: Right gives PANGO_ALIGN_LEFT. Center is the same either way.
PangoAlignment pangoAlignment(GXTextAlignment alignment, bool fromTheRight)
{
    switch (alignment) {
    case GXTextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case GXTextAlignment::Right:
        return fromTheRight ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case GXTextAlignment::Left:
        break;
    }
    return fromTheRight ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

// Pango counts in whole units of 1/1024 point, so 12.5 points become 12800. Rounding to the
// nearest unit keeps negative values, such as a tightening kerning, as exact as positive ones.
int pangoUnits(double points)
{
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

// Letter spacing for every character, whitespace characters their own.
void addKerning(PangoAttrList* list, const std::string& text, double kerning, double whitespaceKerning)
{
    const char* start = text.c_str();
    const char* end = start + text.size();
    const char* run = start;
    // Skips empty stretches, which arise between two neighbouring spaces or at a leading one, and
    // zero spacing, which needs no attribute.
    auto add = [&](const char* from, const char* to, double value) {
        if (from >= to || value == 0)
            return;
        PangoAttribute* attribute = pango_attr_letter_spacing_new(pangoUnits(value));
        // Attribute ranges are byte offsets into the UTF-8 text, with the end exclusive.
        attribute->start_index = static_cast<guint>(from - start);
        attribute->end_index = static_cast<guint>(to - start);
        pango_attr_list_insert(list, attribute);
    };
    // Gathers characters into a run until a whitespace character closes it. For "ab c" with
    // kerning 1 and whitespace kerning 3 this adds 1 over bytes 0 to 2, 3 over bytes 2 to 3, and,
    // after the loop, 1 over bytes 3 to 4.
    for (const char* p = start; p < end;) {
        // GLib answers null once the next character would begin at the end, so the last character
        // needs the end put in by hand.
        const char* next = g_utf8_find_next_char(p, end);
        if (!next)
            next = end;
        if (g_unichar_isspace(g_utf8_get_char_validated(p, next - p))) {
            add(run, p, kerning);
            add(p, next, whitespaceKerning);
            run = next;
        }
        p = next;
    }
    add(run, end, kerning);
}

// Clamping comes before the cast, so that 1.2 gives 65535 instead of wrapping round; 0.5 gives
// 32768.
guint16 gxTextLayoutColourChannel(double value)
{
    return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535));
}

// A run's attributes over its bytes, clipped to the text; the base colour stays the context's.
void addTextRun(PangoAttrList* list, const std::string& text, const GXTextRun& run)
{
    // Also covers empty text, where any start is already at or past the end.
    if (run.start >= text.size() || run.length == 0)
        return;
    const auto start = static_cast<guint>(run.start);
    // A run reaching past the text is cut to it: start 3 and length 10 in a text of 5 bytes cover
    // bytes 3 to 5.
    const auto end = static_cast<guint>(std::min(text.size(), run.start + run.length));
    auto insert = [&](PangoAttribute* attribute) {
        attribute->start_index = start;
        attribute->end_index = end;
        pango_attr_list_insert(list, attribute);
    };
    if (run.font) {
        insert(pango_attr_size_new_absolute(pangoUnits(run.font->pointSize)));
        // The weight is cast straight across, so the font's weight numbers have to be on Pango's
        // own scale.
        insert(pango_attr_weight_new(static_cast<PangoWeight>(run.font->weight)));
        insert(pango_attr_style_new(run.font->italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL));
    }
    if (run.color) {
        // Pango's foreground colour carries no alpha, so the opacity goes in as a second attribute
        // over the same bytes.
        insert(pango_attr_foreground_new(gxTextLayoutColourChannel(run.color->red), gxTextLayoutColourChannel(run.color->green),
                                         gxTextLayoutColourChannel(run.color->blue)));
        insert(pango_attr_foreground_alpha_new(gxTextLayoutColourChannel(run.color->alpha)));
    }
    if (run.baselineOffset != 0)
        insert(pango_attr_rise_new(pangoUnits(run.baselineOffset)));
    if (run.isAttachment) {
        // The shape holds its picture; Pango copies and frees the holder with the attribute.
        const FNRect& bounds = run.attachmentBounds;
        // The bounds measure upwards from the baseline, Pango's box downwards, so the top edge is
        // negated: an origin y of -2 and a height of 16 give a top at -14, leaving 14 points above
        // the baseline and 2 below. The origin's x has no part in it.
        PangoRectangle box{0, pangoUnits(-(bounds.origin.y + bounds.size.height)), pangoUnits(bounds.size.width),
                           pangoUnits(bounds.size.height)};
        auto* picture = new std::shared_ptr<GXImage>(run.attachment);
        // The same box serves as ink and logical extent, so the line makes room for the whole
        // picture. Pango copies the rectangles, which is why a local may be passed.
        insert(pango_attr_shape_new_with_data(
            &box, &box, picture,
            [](gconstpointer data) -> gpointer { return new std::shared_ptr<GXImage>(*static_cast<const std::shared_ptr<GXImage>*>(data)); },
            [](gpointer data) { delete static_cast<std::shared_ptr<GXImage>*>(data); }));
    }
}

// Draws an attachment's picture into the box Pango set aside for it, at the current point (the
// box's left end on the baseline); the data is the opacity the text is drawn with.
void drawAttachment(cairo_t* cr, PangoAttrShape* shape, gboolean doPath, gpointer data)
{
    const auto* picture = static_cast<const std::shared_ptr<GXImage>*>(shape->data);
    // With doPath Pango is asking for an outline to add to a path, and a picture has none. The
    // pixel sizes are divided by further down, so zero must stop here.
    if (doPath || !picture || !*picture || (*picture)->pixelWidth() <= 0 || (*picture)->pixelHeight() <= 0)
        return;
    // A holder of its own keeps whichever image is drawn alive until the end, also when the next
    // step replaces it.
    std::shared_ptr<GXImage> image = *picture;
    if (image->isAlphaOnly())
        image = image->imageWithScale(image->scale());
    double x = 0, y = 0;
    // Read before the translation below, since cairo reports the point in the current user
    // coordinates.
    cairo_get_current_point(cr, &x, &y);
    const double width = double(shape->logical_rect.width) / PANGO_SCALE;
    const double height = double(shape->logical_rect.height) / PANGO_SCALE;
    if (width <= 0 || height <= 0)
        return;
    cairo_save(cr);
    // The box's y is negative for a picture standing on the line, so this moves the origin up from
    // the baseline to the box's top left corner.
    cairo_translate(cr, x, y + double(shape->logical_rect.y) / PANGO_SCALE);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    // One unit becomes one picture pixel: 32 pixels across a 16 point box scale by 0.5. The box
    // was clipped in points before this.
    cairo_scale(cr, width / image->pixelWidth(), height / image->pixelHeight());
    cairo_set_source_surface(cr, image->_surface(), 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, *static_cast<const double*>(data));
    cairo_restore(cr);
}

// Each stretch of one font in one paragraph is given its line height within its paragraph's bounds
// (a tight font's own height where unbounded), so a line is as high as its highest stretch lets
// it be. The room after lines is the layout's when every paragraph asks the same; otherwise each
// paragraph's is added to its lines' heights.
void addLineHeights(PangoLayout* layout, PangoAttrList* list, const std::string& text, const GXTextAttributes& attributes)
{
    // Stands in for bytes that no given paragraph covers, with the values of the layout as a
    // whole.
    const GXTextParagraph whole{0, text.size(), attributes.lineSpacing, attributes.minimumLineHeight,
                                attributes.maximumLineHeight};
    const auto paragraphAt = [&](std::size_t byte) -> const GXTextParagraph& {
        for (const GXTextParagraph& paragraph : attributes.paragraphs)
            if (byte >= paragraph.start && byte < paragraph.start + paragraph.length)
                return paragraph;
        return whole;
    };
    // Cuts the text wherever a paragraph or run starts or ends, so that font and paragraph are
    // constant within a stretch. A paragraph over bytes 0 to 6 and a run over 2 to 5 in a text of
    // 10 bytes give 0, 2, 5, 6, 10: four stretches.
    std::vector<std::size_t> breaks{0, text.size()};
    for (const GXTextParagraph& paragraph : attributes.paragraphs)
        breaks.insert(breaks.end(), {paragraph.start, paragraph.start + paragraph.length});
    for (const GXTextRun& run : attributes.runs)
        breaks.insert(breaks.end(), {run.start, run.start + run.length});
    // A run ending past the text loses its end here without harm, as the text's own size is
    // already among the breaks.
    std::erase_if(breaks, [&](std::size_t at) { return at > text.size(); });
    std::sort(breaks.begin(), breaks.end());
    // Unique drops neighbouring duplicates only, so it relies on the sort.
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    if (breaks.size() == 1)
        breaks.push_back(0); // no text: its one empty line still takes the height

    // Uniform spacing is left to Pango, which puts it between lines. If one stretch differs, the
    // layout's spacing is left alone and each stretch carries its own within its height.
    const double firstSpacing = paragraphAt(0).lineSpacing;
    bool uniformSpacing = true;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
        uniformSpacing = uniformSpacing && paragraphAt(breaks[i]).lineSpacing == firstSpacing;
    if (uniformSpacing && firstSpacing > 0)
        pango_layout_set_spacing(layout, pangoUnits(firstSpacing));

    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const std::size_t start = breaks[i], end = std::max(breaks[i + 1], start);
        const GXFont* font = &attributes.font;
        bool attachment = false;
        for (const GXTextRun& run : attributes.runs)
            if (start >= run.start && start < run.start + run.length) {
                // Among overlapping runs the last one naming a font decides; a run without a font
                // leaves the earlier choice standing.
                if (run.font)
                    font = &*run.font;
                attachment = attachment || run.isAttachment;
            }
        const GXTextParagraph& paragraph = paragraphAt(start);
        const double spacing = uniformSpacing ? 0 : paragraph.lineSpacing;
        // A picture's box keeps its own height.
        if (attachment || (!font->tightLeading && paragraph.minimumLineHeight <= 0 && paragraph.maximumLineHeight <= 0 &&
                           spacing <= 0))
            continue;
        // Lays out a text of its own to find the font's height. That one uses the font without
        // tight leading, so it does not come back here for the same question.
        double height = font->lineHeight();
        if (paragraph.maximumLineHeight > 0)
            height = std::min(height, paragraph.maximumLineHeight);
        // The minimum is applied after the maximum and so wins when they conflict. A font height
        // of 14 with a maximum of 12, no minimum and a spacing of 3 gives 15.
        height = std::max(height, paragraph.minimumLineHeight) + spacing;
        PangoAttribute* attribute = pango_attr_line_height_new_absolute(pangoUnits(height));
        attribute->start_index = static_cast<guint>(start);
        // The last stretch runs to Pango's open end, which also gives the single stretch of an
        // empty text, from 0 to 0, a range that is not empty.
        attribute->end_index = end == text.size() ? PANGO_ATTR_INDEX_TO_TEXT_END : static_cast<guint>(end);
        pango_attr_list_insert(list, attribute);
    }
}

// Pango layouts made on this thread, for the measurements' test.
thread_local std::size_t gLayoutsBuilt = 0;

// The same text measured again in the same font and width (a label re-laid at each redraw) is
// answered from the last measurements, the least recently asked dropped first. Only short texts
// set without styled stretches are kept: at most kKeptMeasurements, under 300 KB in all.
constexpr std::size_t kKeptMeasurements = 512;
// Counted in bytes, not characters.
constexpr std::size_t kLongestKeptText = 256;

// The list runs from the most to the least recently asked, and the index finds an entry's place in
// it by key. Both hold the same entries, so additions and removals must go through both.
class GXKeptMeasurements {
public:
    // Whatever can change a measured size has to be here, or two different texts would share one
    // answer. The text colour is left out because it changes no size. A new attribute that affects
    // layout needs a field here and a value in keyOf.
    struct Key {
        std::string text;
        GXFont font;
        double kerning;
        double whitespaceKerning;
        GXLineBreak lineBreak;
        int maximumNumberOfLines;
        double lineSpacing;
        double minimumLineHeight;
        double maximumLineHeight;
        GXTextAlignment alignment;
        double width;
        bool operator==(const Key&) const = default;
    };

    // Runs and paragraphs are not part of the key, so a text that has them must stay out.
    static bool keeps(const std::string& text, const GXTextAttributes& attributes)
    {
        return text.size() <= kLongestKeptText && attributes.runs.empty() && attributes.paragraphs.empty();
    }

    static Key keyOf(const std::string& text, const GXTextAttributes& a, double width)
    {
        // Filled by position, so the order must follow the fields of Key.
        return {text, a.font, a.kerning, a.whitespaceKerning, a.lineBreak, a.maximumNumberOfLines, a.lineSpacing,
                a.minimumLineHeight, a.maximumLineHeight, a.alignment, width};
    }

    std::optional<FNSize> find(const Key& key)
    {
        const auto found = index_.find(key);
        if (found == index_.end())
            return std::nullopt;
        // Splicing moves the node without copying it, and the iterators kept in the index stay
        // valid.
        order_.splice(order_.begin(), order_, found->second);
        return found->second->second;
    }

    // The key must not be in the store yet: a second entry would enter the list while the index
    // went on pointing at the first. sizeForWidth comes here only after find has missed.
    void keep(Key key, FNSize size)
    {
        if (index_.size() >= kKeptMeasurements) {
            // The index goes first, because the key it is looked up by lives in the list entry
            // removed next.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(std::move(key), size);
        index_.emplace(order_.front().first, order_.begin());
    }

private:
    struct Hash {
        std::size_t operator()(const Key& key) const
        {
            // Works only from fields that equality compares too, so equal keys hash alike. The
            // shifted small values may overlap; that costs a collision, which the comparison
            // settles.
            std::size_t h = std::hash<std::string>()(key.text);
            for (const double value : {key.font.pointSize, key.kerning, key.whitespaceKerning, key.lineSpacing,
                                       key.minimumLineHeight, key.maximumLineHeight, key.width})
                h = h * 31 + std::hash<double>()(value);
            return h * 31 + (static_cast<std::size_t>(key.font.weight) << 12 ^ static_cast<std::size_t>(key.font.numberSpacing) << 8 ^
                             std::size_t(key.font.italic) << 6 ^ std::size_t(key.font.tightLeading) << 5 ^
                             static_cast<std::size_t>(key.lineBreak) << 3 ^ static_cast<std::size_t>(key.alignment) ^
                             static_cast<std::size_t>(key.maximumNumberOfLines) << 16);
        }
    };
    using Entry = std::pair<Key, FNSize>;
    std::list<Entry> order_;
    std::unordered_map<Key, std::list<Entry>::iterator, Hash> index_;
};

// Set once this thread's store is destroyed: views let go by a holder destroyed later (at a
// thread's or the program's exit) still measure text, without the store.
thread_local bool gKeptMeasurementsGone = false;

// Wraps the store so that its destruction leaves a mark. The flag is a plain bool with no
// destructor, so it can still be read afterwards.
struct GXThreadKeptMeasurements {
    GXKeptMeasurements kept;
    ~GXThreadKeptMeasurements() { gKeptMeasurementsGone = true; }
};

GXKeptMeasurements* keptMeasurements()
{
    // Must be asked before the line below, which would otherwise hand out a store already
    // destroyed.
    if (gKeptMeasurementsGone)
        return nullptr;
    thread_local GXThreadKeptMeasurements store;
    return &store.kept;
}

} // namespace

GXTextLayout::GXTextLayout(const std::string& text, const GXTextAttributes& attributes)
    : attributes_(attributes), layout_(std::make_unique<Layout>())
{
    // Damaged UTF-8 (a name from outside) keeps its good characters; the bad bytes become U+FFFD.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        text_ = text;
    } else {
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        // Reading up to the terminator loses nothing: an embedded zero byte also fails validation
        // and has been replaced like other bad bytes.
        text_ = valid;
        g_free(valid);
    }
}

// Built at the first question a kept measurement cannot answer.
PangoLayout* GXTextLayout::pangoLayout() const
{
    if (layout_->layout)
        return layout_->layout;
    ++gLayoutsBuilt;
    const GXTextAttributes& attributes = attributes_;
    PangoLayout* layout = pango_layout_new(GXTextEngine::sharedEngine()->context());
    // Handed to its owner at once, so the destructor releases it whatever happens further on.
    layout_->layout = layout;
    // With a limit of one line, line breaks in the text no longer start new lines.
    pango_layout_set_single_paragraph_mode(layout, attributes.maximumNumberOfLines == 1);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family_static(description, GXFont::kFamilyName);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(attributes.font.weight));
    pango_font_description_set_style(description, attributes.font.italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, attributes.font.pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text_.data(), static_cast<int>(text_.size()));
    PangoAttrList* list = pango_attr_list_new();
    if (attributes.font.numberSpacing != GXNumberSpacing::Default)
        pango_attr_list_insert(list, pango_attr_font_features_new(
                                         attributes.font.numberSpacing == GXNumberSpacing::Monospaced ? "tnum" : "pnum"));
    addKerning(list, text_, attributes.kerning, attributes.whitespaceKerning);
    for (const GXTextRun& run : attributes.runs)
        addTextRun(list, text_, run);
    addLineHeights(layout, list, text_, attributes);
    // The layout takes its own reference to the list, so ours is dropped right after.
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    // A first setting for left-to-right text; prepareForWidth corrects it once the direction is
    // known.
    pango_layout_set_alignment(layout, pangoAlignment(attributes.alignment, false));
    // This choice lasts for a limit of one line; for any other limit prepareForWidth sets the
    // ellipsis itself.
    switch (attributes.lineBreak) {
    case GXLineBreak::Clip:
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        break;
    case GXLineBreak::TruncateTail:
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        break;
    case GXLineBreak::TruncateMiddle:
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
        break;
    }
    return layout;
}

GXTextLayout::~GXTextLayout() = default;

// The one PangoLayout is reused at different widths and keeps the last one set, so a question or
// draw that depends on the width calls this first. A width of zero or less means unbounded, which
// Pango writes as -1.
void GXTextLayout::prepareForWidth(double width) const
{
    PangoLayout* layout = pangoLayout();
    const int lines = attributes_.maximumNumberOfLines;
    if (lines == 1) {
        // A clipping line never wraps: it keeps its width and is cut when drawn.
        const bool bounded = width > 0 && attributes_.lineBreak != GXLineBreak::Clip;
        pango_layout_set_width(layout, bounded ? pangoUnits(width) : -1);
    } else {
        pango_layout_set_width(layout, width > 0 ? pangoUnits(width) : -1);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // A negative height limits the lines, the last one ellipsized.
        pango_layout_set_height(layout, lines > 1 ? -lines : -1);
        // Pango heeds the height only while ellipsizing is on, so a limit of several lines brings
        // the tail ellipsis whatever lineBreak says. Three lines give a height of -3; no limit
        // gives -1 and no ellipsis.
        pango_layout_set_ellipsize(layout, lines > 1 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    }
    // Pango sets a paragraph that starts with a right-to-left letter from the right and reads left
    // and right from that start edge; the alignment here names the edge as drawn, so such text is
    // given the other one (a Hebrew line asked to sit left stays left). The direction does not
    // hang on the alignment, so this settles at once.
    if (attributes_.alignment == GXTextAlignment::Center || text_.empty())
        return;
    // Asking for a line makes Pango lay the text out, which resolves its direction. The first
    // line's direction decides for the whole text.
    const PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    pango_layout_set_alignment(layout, pangoAlignment(attributes_.alignment, first && first->resolved_dir == PANGO_DIRECTION_RTL));
}

int GXTextLayout::lineCountForWidth(double width) const
{
    // Pango counts one line even in an empty text; here it has none.
    if (text_.empty())
        return 0;
    prepareForWidth(width);
    return pango_layout_get_line_count(pangoLayout());
}

// Gives the x of each character's leading edge, in text order and with no width bound. The index
// passed to Pango is in bytes: "é" followed by "a" asks at 0 and 2 and yields two positions.
std::vector<double> GXTextLayout::characterPositions() const
{
    prepareForWidth(0);
    std::vector<double> positions;
    const char* start = text_.c_str();
    const char* end = start + text_.size();
    for (const char* p = start; p < end; p = g_utf8_find_next_char(p, end) ? g_utf8_find_next_char(p, end) : end) {
        PangoRectangle position;
        pango_layout_index_to_pos(pangoLayout(), static_cast<int>(p - start), &position);
        positions.push_back(static_cast<double>(position.x) / PANGO_SCALE);
    }
    return positions;
}

// The box of the drawn marks, measured from the layout's top left corner with y downwards, at
// unbounded width.
FNRect GXTextLayout::inkBounds() const
{
    prepareForWidth(0);
    PangoRectangle ink;
    pango_layout_get_extents(pangoLayout(), &ink, nullptr);
    return FNRect::make(double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
                        double(ink.height) / PANGO_SCALE);
}

FNSize GXTextLayout::sizeForWidth(double width) const
{
    // Without a store, because the text does not qualify or the thread is ending, the key stays
    // empty and the size is simply measured.
    GXKeptMeasurements* const store = GXKeptMeasurements::keeps(text_, attributes_) ? keptMeasurements() : nullptr;
    std::optional<GXKeptMeasurements::Key> key;
    if (store) {
        key = GXKeptMeasurements::keyOf(text_, attributes_, width);
        if (const std::optional<FNSize> kept = store->find(*key))
            return *kept;
    }
    // Building the layout may measure a font's line height through this same store, adding entries
    // between the find and the keep. No reference into the store is held across this call.
    prepareForWidth(width);
    PangoRectangle logical;
    // The logical extent, not the ink, so an empty text still has the height of its line.
    pango_layout_get_extents(pangoLayout(), nullptr, &logical);
    const FNSize size{static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
    if (key)
        store->keep(std::move(*key), size);
    return size;
}

// Counts for the calling thread, including the layouts font metrics build. An unchanged count
// across a sizeForWidth shows that no layout had to be made.
std::size_t GXTextLayout::layoutsBuilt()
{
    return gLayoutsBuilt;
}

void GXTextLayout::drawInRect(GXContext& context, const FNRect& rect) const
{
    if (text_.empty() || rect.isEmpty())
        return;
    prepareForWidth(rect.width());
    cairo_t* cr = context._cairo();
    cairo_save(cr);
    // This is what cuts a clipping line, which is laid out at its full width.
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    const GXColor& color = attributes_.color;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * context.alpha());
    // Comes after the clip, which clears the path and with it the current point. Pango puts the
    // layout's top left corner here.
    cairo_move_to(cr, rect.minX(), rect.minY());
    double opacity = context.alpha();
    PangoContext* pango = pango_layout_get_context(pangoLayout());
    // The context is shared with other layouts and the renderer holds the address of a local, so
    // it has to be taken off again before this returns.
    pango_cairo_context_set_shape_renderer(pango, drawAttachment, &opacity, nullptr);
    pango_cairo_show_layout(cr, pangoLayout());
    pango_cairo_context_set_shape_renderer(pango, nullptr, nullptr, nullptr);
    cairo_restore(cr);
}

// Distance from the layout's top to its first baseline, at whatever width was last prepared.
double GXTextLayout::baseline() const
{
    return static_cast<double>(pango_layout_get_baseline(pangoLayout())) / PANGO_SCALE;
}

double GXTextLayout::firstBaselineForWidth(double width) const
{
    prepareForWidth(width);
    return baseline();
}

// Walks the lines and keeps the last baseline seen; for a single line that equals
// firstBaselineForWidth.
double GXTextLayout::lastBaselineForWidth(double width) const
{
    prepareForWidth(width);
    PangoLayoutIter* iter = pango_layout_get_iter(pangoLayout());
    int baseline = pango_layout_iter_get_baseline(iter);
    while (pango_layout_iter_next_line(iter))
        baseline = pango_layout_iter_get_baseline(iter);
    pango_layout_iter_free(iter);
    return static_cast<double>(baseline) / PANGO_SCALE;
}

// The tight leading's cut is taken half above the line, half below it, as the text engine sets it.
double GXFont::ascender() const
{
    // Measured without the tight leading and then corrected: a baseline at 12 with a cut of 2
    // gives 11.
    return GXTextLayout(std::string(), {withTightLeading(false)}).baseline() - leadingCut() / 2;
}

double GXFont::lineHeight() const
{
    // Asking with this font as it is would never end when its leading is tight, since laying out a
    // tight font calls lineHeight again.
    return GXTextLayout(std::string(), {withTightLeading(false)}).sizeForWidth(0).height - leadingCut();
}

double GXFont::capHeight() const
{
    const GXTextLayout layout("H", {*this});
    // Both values come from the same layout, so a line height that shifts the text shifts both and
    // cancels out. A baseline at 11 with the top of the "H" at 2 gives 9.
    return layout.baseline() - layout.inkBounds().minY();
}
