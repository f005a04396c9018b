/*
 * Works in two steps: it settles the size, scaled only for the aspect gravities, then places that
 * size on each axis separately.
 */
#include "compositing/GXContentsGravity.h"

#include <algorithm>

FNRect GXContentsRectForGravity(GXContentsGravity gravity, FNSize contents, const FNRect& bounds)
{
    // Contents without a positive width and height also get the whole bounds, which keeps the
    // divisions below from dividing by zero.
    if (gravity == GXContentsGravity::Resize || contents.width <= 0 || contents.height <= 0)
        return bounds;
    FNSize size = contents;
    if (gravity == GXContentsGravity::ResizeAspect || gravity == GXContentsGravity::ResizeAspectFill) {
        const double across = bounds.width() / contents.width, down = bounds.height() / contents.height;
        // Contents of 100 by 50 in bounds of 200 by 200 give across 2 and down 4: fitting takes 2
        // (200 by 100), filling takes 4 (400 by 200).
        const double factor = gravity == GXContentsGravity::ResizeAspect ? std::min(across, down) : std::max(across, down);
        size = {contents.width * factor, contents.height * factor};
    }
    // Horizontal and vertical placement: -1 against the low side, 0 centred, 1 against the high side.
    int horizontal = 0, vertical = 0;
    switch (gravity) {
    case GXContentsGravity::Top: vertical = -1; break;
    case GXContentsGravity::Bottom: vertical = 1; break;
    case GXContentsGravity::Left: horizontal = -1; break;
    case GXContentsGravity::Right: horizontal = 1; break;
    case GXContentsGravity::TopLeft: horizontal = -1, vertical = -1; break;
    case GXContentsGravity::TopRight: horizontal = 1, vertical = -1; break;
    case GXContentsGravity::BottomLeft: horizontal = -1, vertical = 1; break;
    case GXContentsGravity::BottomRight: horizontal = 1, vertical = 1; break;
    // Center and both aspect gravities stay centred on the two axes.
    default: break;
    }
    // Length may exceed room: centring 400 in a room of 200 from 0 starts at -100, overhanging
    // equally on both sides.
    const auto place = [](int side, double low, double room, double length) {
        return side < 0 ? low : side > 0 ? low + room - length : low + (room - length) / 2;
    };
    return FNRect::make(place(horizontal, bounds.minX(), bounds.width(), size.width),
                        place(vertical, bounds.minY(), bounds.height(), size.height), size.width, size.height);
}
