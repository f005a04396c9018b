#pragma once

#include "compositing/GXLayerRenderer.h"

#include <memory>
#include <optional>
#include <vector>

class PWColor;
class PWScreen;
class PWView;
class PWWindow;

// The colour as the compositor paints it; nothing for no colour.
std::optional<GXColor> PWColorToGXColor(const std::shared_ptr<PWColor>& color);

// The view tree as the compositor shows it now, part-way through animations: each view's shown
// geometry and alpha, hidden state, background, clipping, its layer's contents and mask, and its
// subviews back to front.
GXRenderNode PWViewRenderNode(const std::shared_ptr<PWView>& view);
// The view drawn into an image of its bounds' size at the scale (a window: its whole layer tree).
std::shared_ptr<GXImage> PWViewRenderImage(const std::shared_ptr<PWView>& view, double scale);
// The screen's visible windows, internal ones included, back to front: what a picture of it holds.
std::vector<std::shared_ptr<PWWindow>> PWScreenVisibleWindows(const std::shared_ptr<PWScreen>& screen);
// The main screen as it shows now: its visible windows back to front, at the scale; nullptr when
// none is visible. Another screen's windows (a car's) are not drawn.
std::shared_ptr<GXImage> PWScreenRenderImage(double scale);
// One screen as it shows now: its visible windows back to front over black, at the screen's scale,
// its bounds' size; nullptr for no screen.
std::shared_ptr<GXImage> PWScreenRenderImageOfScreen(const std::shared_ptr<PWScreen>& screen);
// A view of the screen's bounds showing what the screen shows, framed for the application's active
// interface orientation: in landscape the picture is turned back to stand upright in a view that
// lies landscape. After screen updates, the screen's windows lay out first; else it shows what is
// there this moment. nullptr for no screen.
std::shared_ptr<PWView> PWScreenSnapshotView(const std::shared_ptr<PWScreen>& screen, bool afterScreenUpdates);
