#pragma once

#include "compositing/GXLayerRenderer.h"

// A node filling the frame (in its parent) with the colour.
inline GXRenderNode GXTestPlate(const FNRect& frame, GXColor color)
{
    GXRenderNode node;
    node.bounds = FNRect::make(0, 0, frame.width(), frame.height());
    node.center = {frame.midX(), frame.midY()};
    node.backgroundColor = color;
    return node;
}
