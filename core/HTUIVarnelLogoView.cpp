#include "core/HTUIVarnelLogoView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <numbers>

HTUIVarnelLogoView::HTUIVarnelLogoView(bool blackBackground) : blackBackground_(blackBackground)
{
    setBackgroundColor(PWColor::colorWithWhiteAlpha(blackBackground ? 0 : 1, 1));
}

void HTUIVarnelLogoView::layoutSubviews()
{
    if (bounds().size.width != drawnSize_.width || bounds().size.height != drawnSize_.height)
        _drawLogo();
}

// A hearth: a ring with a flame rising from its lower half.
void HTUIVarnelLogoView::_drawLogo()
{
    const FNSize size = bounds().size;
    drawnSize_ = size;
    if (size.width <= 0 || size.height <= 0)
        return;
    const double ground = blackBackground_ ? 0 : 1;
    const double ink = 1 - ground;
    const GXColor groundColor{ground, ground, ground, 1};
    const GXColor inkColor{ink, ink, ink, 1};
    GXContext context(size, PWScreen::mainScreen()->scale(), true);
    context.fill(groundColor);
    const double radius = std::min(size.width, size.height) / 10;
    const FNPoint center{size.width / 2, size.height / 2};
    context.strokeCircle(center, radius, radius / 8, inkColor);
    // The flame: a drop whose round base sits low in the ring and whose point rises above it.
    const double flame = radius * 0.42;
    const FNPoint base{center.x, center.y + radius * 0.25};
    context.fillCircle(base, flame, inkColor);
    context.fillWedge({base.x, base.y - flame * 2.2}, flame * 2.4, std::numbers::pi / 2 - 0.47, std::numbers::pi / 2 + 0.47,
                      inkColor);
    context.fillCircle({base.x, base.y + flame * 0.2}, flame * 0.45, groundColor);
    layer()->setContents(context.image());
}
