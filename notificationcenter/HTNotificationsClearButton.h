#pragma once

#include "toolkit/PWControl.h"

#include <memory>
#include <string>
#include <vector>

class PWImage;
class PWImageView;

// The clear button at the trailing end of a notification section header: a grey circle with a
// cross that unrolls towards the leading side into a pill spelling its title, glyph by glyph, and
// rolls back. It only draws, animates and reports taps; the header decides its state. Its images
// (circle, cross, both composed, one per title glyph) are drawn once per run and graphics quality
// and shared through the session image cache. While collapsed only the circle takes touches.
class HTNotificationsClearButton : public PWControl {
public:
    enum State : int { Collapsed = 0, Expanded = 1 };

    HTNotificationsClearButton(std::string title, int graphicsQuality);
    static std::shared_ptr<HTNotificationsClearButton> withTitleGraphicsQuality(const std::string& title, int graphicsQuality);

    // Also the picture of the dismiss button of swiped rows.
    static std::shared_ptr<PWImage> compositeCircleXImageWithGraphicsQuality(int graphicsQuality);

    const std::string& title() const { return title_; }
    int graphicsQuality() const { return graphicsQuality_; }
    int clearButtonState() const { return clearButtonState_; }
    void setStateAnimated(int state, bool animated);
    // Whether an animated change still runs (layout leaves the subviews alone meanwhile).
    bool isAnimatingTransition() const { return animatingTransitionCount_ > 0; }
    const std::vector<std::shared_ptr<PWImageView>>& glyphImageViews() const { return glyphImageViews_; }
    FNRect _circleFrameForState(int state) const;

    // PWControl
    void setHighlighted(bool highlighted) override;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;
    // No recognizer may begin over the button, so its taps always reach it.
    bool gestureRecognizerShouldBeginOverView(const std::shared_ptr<PWGestureRecognizer>&) override { return false; }

private:
    static std::shared_ptr<PWImage> _circleImageWithGraphicsQuality(int graphicsQuality);
    static std::shared_ptr<PWImage> _xImageWithGraphicsQuality(int graphicsQuality);
    std::vector<std::shared_ptr<PWImage>> _glyphImagesFromTitle() const;
    void setUp();
    void configure(const std::shared_ptr<PWView>& view) const;
    FNRect _unrolledCircleBounds() const;
    FNRect _circleBoundsForState(int state) const;
    FNRect _xFrameWithCircleFrameForState(const FNRect& circleFrame, int state) const;
    std::vector<FNRect> _glyphFramesWithCircleFrameForState(const FNRect& circleFrame, int state) const;
    void _layoutSubviewsForState(int state);
    void applyFrames(int state);
    const std::shared_ptr<PWView>& _lazyHighlightView();

    const std::string title_;
    const int graphicsQuality_;
    std::shared_ptr<PWImageView> circleImageView_;
    std::shared_ptr<PWImageView> xImageView_;
    std::shared_ptr<PWImageView> compositeCircleXImageView_;
    std::shared_ptr<PWView> highlightView_;
    std::vector<std::shared_ptr<PWImageView>> glyphImageViews_;
    unsigned animatingTransitionCount_ = 0;
    int clearButtonState_ = -1;
};
