#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWImage;

// The base of the full-screen pictures of applications that launch and suspend zooms scale; it
// never takes touches and lets its depth animate with view animations.
class HTZoomView : public PWView {
public:
    // The real initialiser; the plain one is refused: this base is abstract.
    static std::shared_ptr<HTZoomView> _withFrame(const FNRect& frame);
    explicit HTZoomView(const FNRect& frame);

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "zPosition"; }
};
