#pragma once

#include "toolkit/PWView.h"

#include <string>

// The moving container of an application's view in the centred icon zooms: a plain view whose
// depth animates with view animations.
class HTZoomableView : public PWView {
public:
    using PWView::PWView;

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "zPosition"; }
};
