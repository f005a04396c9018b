#pragma once

#include "toolkit/PWAlertView.h"

#include <memory>

class PWImage;
class PWImageView;

// The frame around an alert's picture: a faint white edge, a dark blue line and a white mat.
class HTBevelView : public PWView {
public:
    explicit HTBevelView(const FNRect& frame);
    // Draws the frame at the view's size into its layer.
    void drawRect();
};

// The classic alert dialog with a picture under its title text: the picture is fitted into at
// most 186 by 124 points, and left out when that would lose half of it or more, when the alert
// has more than two buttons, or when the message needs its lines. Main thread.
class HTImageAlertView : public PWAlertView {
public:
    static constexpr double kMaximumImageWidth = 186;
    static constexpr double kMaximumImageHeight = 124;
    static constexpr double kNarrowImageWidth = 82.666664;

    struct ImageFit {
        FNSize target;
        double lostFraction = 0;
    };
    // The whole-point size a picture of the size (already thumbnailed) is drawn at, and how much
    // of it the limits cut off.
    static ImageFit fitForImageSize(FNSize size);

    void setImage(const std::shared_ptr<PWImage>& image);
    bool isShowingImage() const { return showingImage_; }
    const std::shared_ptr<PWImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<HTBevelView>& bevelView() const { return bevelView_; }

protected:
    // PWModalView
    void willShow() override;

private:
    bool showingImage_ = false;
    std::shared_ptr<PWImageView> imageView_;
    std::shared_ptr<HTBevelView> bevelView_;
};
