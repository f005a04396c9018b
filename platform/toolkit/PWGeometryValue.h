#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNValue.h"

// Rectangles in notification user info: an array of x, y, width and height.
FNValue PWValueWithRect(const FNRect& rect);
// The zero rectangle for anything that is not such an array of four numbers.
FNRect PWRectFromValue(const FNValue& value);
