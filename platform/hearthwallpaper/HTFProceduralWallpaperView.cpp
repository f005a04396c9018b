/*
 * Draws the wallpaper picture once, at construction, and hands it to the base view together with
 * the configuration. Turning wallpaper animation on or off does not redraw it, only announces that
 * the wish to be rasterized has changed.
 */
#include "hearthwallpaper/HTFProceduralWallpaperView.h"

#include "compositing/GXContext.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "toolkit/PWScreen.h"

HTFProceduralWallpaperView::HTFProceduralWallpaperView(const FNRect& frame,
                                                       const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                                                       int variant)
    : HTFWallpaperView(frame, variant)
{
    auto screen = PWScreen::mainScreen();
    // An empty frame falls back to the main screen's size, or to 320 by 568 where there is no
    // screen.
    const FNSize size = frame.isEmpty() ? (screen ? screen->bounds().size : FNSize{320, 568}) : frame.size;
    setConfiguration(configuration,
                     drawProceduralWallpaper(configuration && configuration->proceduralWallpaper()
                                                 ? *configuration->proceduralWallpaper()
                                                 : "gradient",
                                             size, screen ? screen->scale() : 1));
}

void HTFProceduralWallpaperView::setWallpaperAnimationEnabled(bool flag)
{
    if (flag == wallpaperAnimationEnabled())
        return;
    // wantsRasterization() is worked out from this flag, so the base class gets the new value
    // before the change is announced.
    HTFWallpaperView::setWallpaperAnimationEnabled(flag);
    notifyWantsRasterizationChanged();
}

std::shared_ptr<GXImage> HTFProceduralWallpaperView::drawProceduralWallpaper(const std::string&, FNSize size, double scale)
{
    GXContext context(size, scale, true);
    context.fillVerticalGradient({{0, 0}, size}, {0.10, 0.12, 0.32, 1}, {0.55, 0.28, 0.42, 1});
    // The light's full width and height: at 320 by 568 it is 192 across, centred at (224, 142), so
    // its rectangle starts at (128, 46).
    const double radius = size.width * 0.6;
    context.fillEllipse(FNRect::make(size.width * 0.7 - radius / 2, size.height * 0.25 - radius / 2, radius, radius),
                        {1, 0.85, 0.6, 0.18});
    return context.takeImage();
}
