#pragma once

#include "toolkit/PWView.h"

// The host view a stretch transformer warps; it marks the view, nothing more.
class HTStretchTransformerView : public PWView {
public:
    using PWView::PWView;
};
