#pragma once

#include "toolkit/PWView.h"

#include <memory>

// Keeps views a window recycles out of sight; it passes no tint colour down to them.
class HTRecycledViewsContainer : public PWView {
public:
    using PWView::PWView;

    std::shared_ptr<PWColor> tintColor() const { return nullptr; }
};
