/*
 * Shows a ring of eight dots while animating and hides itself otherwise. The ring is drawn into
 * the layer's contents when an animation starts; stopping just hides the view. Repeated starts or
 * stops return early, so they don't redraw.
 */
#include "toolkit/PWActivityIndicatorView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWScreen.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kSpinnerDots = 8;

double sideForStyle(int style)
{
    return style == 0 ? 37 : 20;
}

} // namespace

PWActivityIndicatorView::PWActivityIndicatorView(int style)
    : PWView(FNRect::make(0, 0, sideForStyle(style), sideForStyle(style))), style_(style)
{
    setHidden(true);
}

void PWActivityIndicatorView::startAnimating()
{
    if (animating_)
        return;
    animating_ = true;
    setHidden(false);
    redraw();
}

void PWActivityIndicatorView::stopAnimating()
{
    if (!animating_)
        return;
    animating_ = false;
    setHidden(true);
}

void PWActivityIndicatorView::redraw()
{
    const double side = sideForStyle(style_);
    const double grey = style_ == 2 ? 0.45 : 1.0;
    GXContext context({side, side}, PWScreen::mainScreen()->scale());
    const double radius = side * 0.36;
    // Ring radius and dot size add up to 0.45 of the side, which keeps the dots inside the square:
    // 9 of the 10 points from centre to edge at side 20.
    const double dot = side * 0.09;
    for (int index = 0; index < kSpinnerDots; ++index) {
        const double angle = 2 * std::numbers::pi * index / kSpinnerDots;
        // Index 0 sits at the top and the following dots go clockwise, with alpha falling from 1.0
        // in steps of 0.1 to 0.3.
        const FNPoint centre{side / 2 + radius * std::sin(angle), side / 2 - radius * std::cos(angle)};
        // The dots fade behind the leading one, so the ring reads as turning.
        const double alpha = 1.0 - 0.8 * index / kSpinnerDots;
        context.fillCircle(centre, dot, {grey, grey, grey, alpha});
    }
    layer()->setContents(context.image());
}
