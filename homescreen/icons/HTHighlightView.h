#pragma once

#include "toolkit/PWView.h"

class PWImage;
class PWImageView;

// The thin white line along the dock's inner edge: a one-point-wide image of a white band with a
// transparent point on either side, cached per alpha and height and stretched over the view.
class HTHighlightView : public PWView {
public:
    // The alpha is clamped to 0..1. Use withFrameHighlightAlphaHighlightHeight, which adds the
    // image view once the view is owned.
    HTHighlightView(const FNRect& frame, float highlightAlpha, float highlightHeight);
    static std::shared_ptr<HTHighlightView> withFrameHighlightAlphaHighlightHeight(const FNRect& frame,
                                                                                  float highlightAlpha,
                                                                                  float highlightHeight);

    float highlightAlpha() const { return highlightAlpha_; }
    float highlightHeight() const { return highlightHeight_; }
    const std::shared_ptr<PWImageView>& highlightImageView() const { return highlight_; }

    static std::shared_ptr<PWImage> _highlightImageWithHeightAlpha(float height, float alpha);

    void layoutSubviews() override;

private:
    std::shared_ptr<PWImageView> highlight_;
    float highlightAlpha_;
    float highlightHeight_;
};
