#pragma once

#include "compositing/GXLayerRenderer.h"

#include <memory>

class PWView;

// The view tree as the compositor would show it now: each view's geometry, alpha, hidden state,
// background, clipping, its layer's contents and mask, and its subviews back to front.
GXRenderNode PWViewRenderNode(const std::shared_ptr<PWView>& view);
// The view drawn into an image of its bounds' size at the scale.
std::shared_ptr<GXImage> PWViewRenderImage(const std::shared_ptr<PWView>& view, double scale);
