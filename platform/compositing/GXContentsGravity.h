#pragma once

#include "foundation/FNGeometry.h"

// Where a layer's contents go in its bounds when their sizes differ: stretched to fill, scaled
// to fit or to fill keeping their shape, or at their own size against a side or corner.
enum class GXContentsGravity {
    Resize,
    ResizeAspect,
    ResizeAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The rectangle the contents of the size (points) fill in the bounds by the gravity; a fill may
// reach past the bounds, which the layer's clipping cuts.
FNRect GXContentsRectForGravity(GXContentsGravity gravity, FNSize contents, const FNRect& bounds);
