#pragma once

#include "foundation/FNObject.h"

#include <memory>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

// The text engine: the project's own font configuration (fonts.conf, only the DejaVu Sans faces)
// loaded into a font map of its own, and one layout context with fixed rendering options (grey
// antialiasing, no hinting, unhinted metrics), so a text measures and draws alike on every machine
// and at every scale. Made on first use; main thread only.
class GXTextEngine : public FNObject {
public:
    GXTextEngine();
    ~GXTextEngine() override;

    static std::shared_ptr<GXTextEngine> sharedEngine();

    PangoContext* context() const { return context_; }
    // Whether the configuration found the face; without it text still lays out, in no real glyphs.
    bool hasFace() const { return hasFace_; }

private:
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    bool hasFace_ = false;
};
