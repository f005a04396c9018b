#pragma once

// Interface orientations: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.

// Whether the two orientations lie on different axes (one portrait, the other landscape); an
// orientation outside 1 to 4 is on neither axis.
bool HTFOrientationIsOrthogonalToOrientation(long first, long second);

// The angle a view turns by to show an orientation upright: 0 portrait, +π/2 landscape right, -π/2
// landscape left, π upside down (0 for any other value).
double HTFOrientationAngle(long orientation);

// The orientation turned half round: portrait and upside down swap, as do the two landscapes; any
// other value is its own opposite.
long HTFOppositeInterfaceOrientation(long orientation);
