#pragma once

// Interface orientations: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.

// Whether the two orientations lie on different axes (one portrait, the other landscape); an
// orientation outside 1 to 4 is on neither axis.
bool HTFOrientationIsOrthogonalToOrientation(long first, long second);
