#pragma once

#include "toolkit/PWView.h"

#include <string>

// The moving content of a swap: a change of its layer's z position inside a view animation is
// animated like any other property.
class HTZOrderAnimatableView : public PWView {
public:
    using PWView::PWView;
    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "zPosition"; }
};
