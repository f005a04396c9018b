#pragma once

#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <memory>

// Every visible window of the main screen, back to front, as the screen shows them; nothing
// while no window shows.
inline std::shared_ptr<GXImage> HTRenderMainScreen(double scale)
{
    GXRenderNode screen;
    auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(false, true);
    if (windows.empty())
        return nullptr;
    screen.bounds = windows.front()->bounds();
    for (const auto& window : windows)
        screen.children.push_back(PWViewRenderNode(window));
    return GXLayerRenderer::renderImage(screen, scale);
}
