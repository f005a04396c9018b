#pragma once

#include "toolkit/PWView.h"

#include <memory>

class GXContext;
class HTSlideToUnlockFailureRecognizer;

// A wedge of the slide-to-unlock failure recognizer's allowed area, drawn in yellow for its
// debug switch: style 0 the wedge above the band, 1 the one below. Main thread.
class HTSlideToUnlockTriangleView : public PWView {
public:
    // Spans from the point to the view's edge in the reading direction, as high as the
    // recognizer's angle for the style lets that width climb, beyond the band.
    HTSlideToUnlockTriangleView(int style, const HTSlideToUnlockFailureRecognizer& recognizer, FNPoint point,
                                const std::shared_ptr<PWView>& view);

    int style() const { return style_; }
    void drawRect(GXContext& context) const;

private:
    const int style_;
    const bool rightToLeft_;
};
