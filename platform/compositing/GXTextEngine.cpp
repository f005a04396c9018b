#include "compositing/GXTextEngine.h"

#include "compositing/GXFontConfiguration.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

// Fontconfig keeps what it parses and scans for the life of the process; the leak checker of a
// sanitized build is told so here, where the library comes into the program.
#if defined(__SANITIZE_ADDRESS__)
#define GX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GX_LEAK_CHECKED 1
#endif
#endif
#ifdef GX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

GXTextEngine::GXTextEngine()
{
    FcConfig* config = FcConfigCreate();
    const auto* text = reinterpret_cast<const FcChar8*>(GXFontConfigurationText());
    if (!FcConfigParseAndLoadFromMemory(config, text, FcTrue) || !FcConfigBuildFonts(config))
        FNLog("GX: the font configuration does not load");
    // The font map's own start loads the system's configuration on a thread of its own unless one
    // is current: ours, which is all the shell draws with, spares it that work.
    FcConfigSetCurrent(config);
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    hasFace_ = fonts && fonts->nfont > 0;
    if (!hasFace_)
        FNLog("GX: the DejaVu Sans face is missing (package fonts-dejavu-core); text draws without glyphs");
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config);
    FcConfigDestroy(config);
    context_ = pango_font_map_create_context(fontMap_);
    // One unit of layout is one point, whatever the scale drawn at.
    pango_cairo_context_set_resolution(context_, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

GXTextEngine::~GXTextEngine()
{
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

std::shared_ptr<GXTextEngine> GXTextEngine::sharedEngine()
{
    static FNProcessWide<GXTextEngine> shared;
    return shared.get();
}
