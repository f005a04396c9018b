/*
 * Draws a small stopwatch into an offscreen bitmap at the main screen's scale and gives the
 * picture to the view's layer. The colour is baked into the pixels, so a change of settings shows
 * only after another call to the update method.
 */
#include "hearthui/HTLockScreenTimerDialView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cmath>
#include <numbers>

void HTLockScreenTimerDialView::updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    setOpaque(false);
    setBounds({{0, 0}, {kSide, kSide}});
    // Null settings, or a colour that cannot be converted, give opaque white.
    const GXColor colour = PWColorToGXColor(settings ? settings->primaryColor() : nullptr).value_or(GXColor{1, 1, 1, 1});
    // A stopwatch: a ring under its crown, and a hand at ten past the hour.
    GXContext context({kSide, kSide}, PWScreen::mainScreen()->scale());
    // With a side of 16 the centre is (8, 9) and the radius 6, so the ring's top is at y = 3. The
    // extra point downwards makes room for the crown (y 0 to 1.5) and its stem (1.5 to 3).
    const FNPoint centre{kSide / 2, kSide / 2 + 1};
    const double radius = kSide / 2 - 2;
    context.strokeCircle(centre, radius, 1.5, colour);
    context.fillRect({{kSide / 2 - 1.5, 0}, {3, 1.5}}, colour);
    context.strokeLine({kSide / 2, 1.5}, {kSide / 2, centre.y - radius}, 1, colour);
    // Ten minutes is 60 degrees clockwise from twelve. y grows downwards, hence the minus on the
    // cosine: a hand of length 4 ends near (11.5, 7).
    const double angle = std::numbers::pi / 3;
    context.strokeLine(centre, {centre.x + std::sin(angle) * (radius - 2), centre.y - std::cos(angle) * (radius - 2)}, 1.5,
                       colour);
    layer()->setContents(context.image());
}
