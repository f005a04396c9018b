#pragma once

#include "foundation/FNObject.h"

#include <memory>

class GXImage;
class HTScreenFlash;
class PWScreen;

// What takes the screenshot of one screen and flashes it.
class _HTScreenshotProvider {
public:
    virtual ~_HTScreenshotProvider() = default;
    virtual std::shared_ptr<PWScreen> screen() const = 0;
    virtual std::shared_ptr<HTScreenFlash> flasher() const = 0;
    virtual std::shared_ptr<GXImage> captureScreenshot() const = 0;
};

// The screenshot of any screen: what its windows show, at its scale.
class _HTDefaultScreenshotProvider : public FNObject, public _HTScreenshotProvider {
public:
    explicit _HTDefaultScreenshotProvider(std::shared_ptr<PWScreen> screen);

    // _HTScreenshotProvider
    std::shared_ptr<PWScreen> screen() const override { return screen_; }
    std::shared_ptr<HTScreenFlash> flasher() const override { return flasher_; }
    std::shared_ptr<GXImage> captureScreenshot() const override;

protected:
    _HTDefaultScreenshotProvider(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTScreenFlash> flasher);

private:
    const std::shared_ptr<PWScreen> screen_;
    const std::shared_ptr<HTScreenFlash> flasher_;
};

// The main screen's screenshot, with the shared main-screen flash.
class _HTMainScreenScreenshotProvider : public _HTDefaultScreenshotProvider {
public:
    _HTMainScreenScreenshotProvider();
};
