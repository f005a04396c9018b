#pragma once

#include "compositing/GXImage.h"
#include "foundation/FNGeometry.h"

#include <memory>
#include <optional>
#include <string_view>

class GXContext;

// The system's symbol glyphs, drawn as vectors in one ink at any size: the shortcut menu's system
// icons and the media controls' transport and volume glyphs. Every surface that shows one of these
// symbols draws it from here, so they look alike everywhere.
enum class GXSymbolGlyph {
    ComposeNew, Play, Pause, Add, Location, Search, Share, Prohibit, Contact, Home,
    MarkLocation, Favorite, Love, Cloud, Invitation, Confirmation, Mail, Message, Date, Time,
    CapturePhoto, CaptureVideo, Task, TaskCompleted, Alarm, Bookmark, Shuffle, Audio, Update,
    Previous, Next, QuietSpeaker, LoudSpeaker,
};

// The glyph of a name: the symbol's word ("ComposeNew", "TaskCompleted", "LoudSpeaker"); nothing
// for any other name.
std::optional<GXSymbolGlyph> GXSymbolGlyphNamed(std::string_view name);
// The box, in points, a glyph is designed in; drawn into another box it keeps its proportions.
FNSize GXSymbolGlyphDesignSize(GXSymbolGlyph glyph);
// Draws the glyph as large as fits in the rectangle, centred in it.
void GXDrawSymbolGlyph(GXContext& context, GXSymbolGlyph glyph, const FNRect& rect, const GXColor& ink);
// The glyph filling an image of the size (points) at the scale; nothing for an empty size.
std::shared_ptr<GXImage> GXSymbolGlyphImage(GXSymbolGlyph glyph, FNSize size, double scale, const GXColor& ink);
