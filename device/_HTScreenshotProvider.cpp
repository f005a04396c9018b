#include "device/_HTScreenshotProvider.h"

#include "compositing/GXImage.h"
#include "device/HTScreenFlash.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

_HTDefaultScreenshotProvider::_HTDefaultScreenshotProvider(std::shared_ptr<PWScreen> screen)
    : _HTDefaultScreenshotProvider(screen, std::make_shared<HTScreenFlash>(screen))
{
}

_HTDefaultScreenshotProvider::_HTDefaultScreenshotProvider(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTScreenFlash> flasher)
    : screen_(std::move(screen))
    , flasher_(std::move(flasher))
{
}

std::shared_ptr<GXImage> _HTDefaultScreenshotProvider::captureScreenshot() const
{
    return PWScreenRenderImageOfScreen(screen_);
}

_HTMainScreenScreenshotProvider::_HTMainScreenScreenshotProvider()
    : _HTDefaultScreenshotProvider(PWScreen::mainScreen(), HTScreenFlash::mainScreenFlasher())
{
}
