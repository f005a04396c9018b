#pragma once

#include "foundation/FNGeometry.h"

// The geometry of the icon image formats (0 to 13) at the main screen's scale, from the icon
// library, worked out once per format: the image's size, the part of it the icon shape covers,
// and that part's size. Zero for a format outside the range. Main thread.
FNSize HTIconImageSizeForFormat(int format);
FNRect HTIconImageVisibleBoundsForFormat(int format);
FNSize HTIconImageVisibleSizeForFormat(int format);
