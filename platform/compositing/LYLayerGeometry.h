#pragma once

#include "foundation/FNGeometry.h"

class LYLayer;

// Geometry between the layers of one tree: a rectangle of one layer's space in another's, through
// each layer's bounds, anchor point, position and transform and each superlayer's sublayer
// transform. With presentation the values shown now are used (those of running animations),
// else the model's. No layer, or one of another tree, stands for the root's space.
FNRect LYLayerConvertRectToLayer(const LYLayer& from, const FNRect& rect, const LYLayer* to, bool presentation);
