#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

// The view of one icon on the home screen. So far only the image sizes its formats are drawn at,
// which the icon model sizes its image pool by.
class HTIconView : public FNObject {
public:
    // The point size of the default (home-screen) image format.
    static FNSize defaultIconImageSize();
};

// The point size of the format's icon variant at the main screen's scale, worked out once per
// format; zero for a format outside 0 to 13.
FNSize HTIconImageSizeForFormat(int format);
