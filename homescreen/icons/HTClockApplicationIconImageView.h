#pragma once

#include "homescreen/icons/HTLiveIconImageView.h"

// The clock icon's live picture. It keeps the live view's pause causes; the dial and its moving
// hands are not drawn yet, so it shows the clock application's artwork.
class HTClockApplicationIconImageView : public HTLiveIconImageView {
public:
    using HTLiveIconImageView::HTLiveIconImageView;
};
