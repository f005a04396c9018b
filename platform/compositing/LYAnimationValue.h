#pragma once

#include "compositing/GXPath.h"
#include "compositing/LYTransform3D.h"
#include "foundation/FNGeometry.h"

#include <memory>
#include <variant>

class LYMutableMeshTransform;

// A layer's mesh as an animation value: never changed once made (none: unwarped).
using LYMeshTransformValue = std::shared_ptr<const LYMutableMeshTransform>;

// A layer's outline as an animation value: never changed once made (none: no outline).
using LYPathValue = std::shared_ptr<const GXPath>;

// A value an animation moves a layer property through: a number, a point (the position), a
// rectangle (the bounds), a transform, a mesh (the mesh transform), an outline (the path) or a
// colour (a distance field's foreground).
using LYAnimationValue = std::variant<double, FNPoint, FNRect, LYTransform3D, LYMeshTransformValue, LYPathValue, GXColor>;

// From one value at 0 to the other at 1, part by part (past 0...1 it goes on along the line, as a
// spring's overshoot does); two meshes of the same shape move vertex by vertex. Values of
// different kinds, meshes of different shapes, or outlines not made of the same elements in the same
// order, do not blend: the first holds until 1. Two outlines of the same elements move element by
// element (points, radii and angles).
LYAnimationValue LYAnimationValueMix(const LYAnimationValue& from, const LYAnimationValue& to, double fraction);
// How far apart two values are: a number's difference, a point's or rectangle origin's distance;
// 1 between other values.
double LYAnimationValueDistance(const LYAnimationValue& from, const LYAnimationValue& to);
// A value added over the one under it: numbers, points, rectangles and colours part by part, a transform
// applied before the one under it. Of different kinds, and for meshes and outlines, the value under
// holds.
LYAnimationValue LYAnimationValueAdding(const LYAnimationValue& under, const LYAnimationValue& value);
