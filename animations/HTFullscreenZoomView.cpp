/*
 * Builds the full-screen picture a zoom scales, either around a given view or from an application
 * snapshot. The factories go through _withFrame, which starts the layer rasterized, and then
 * switch that off; _addBlackBackground switches it on again, along with the black colour and the
 * flag. For a snapshot, the code works out whether the pixels are opaque, whether a band must be
 * cut out for a tall status bar, and whether black goes behind. A split picture is two clipped
 * views showing the same image.
 */
#include "animations/HTFullscreenZoomView.h"

#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "core/Hearth.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKStatusBarSettings.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

void setRasterizes(const std::shared_ptr<LYLayer>& layer, bool flag)
{
    auto screen = PWScreen::mainScreen();
    layer->setRasterizationScale(screen ? screen->scale() : 1.0);
    layer->setShouldRasterize(flag);
}

bool zoomPictureHasTransparentPixels(const std::shared_ptr<TZBitmap>& bitmap)
{
    return bitmap && bitmap->hasTransparentPixels();
}

// The pixels over black, so the compositor never has to blend them.
std::shared_ptr<TZBitmap> opaqueCopy(const TZBitmap& bitmap)
{
    auto copy = TZBitmap::create(bitmap.width(), bitmap.height());
    const std::uint8_t* from = bitmap.data();
    std::uint8_t* to = copy->data();
    // Four bytes a pixel with alpha in the last; both bitmaps are walked with one index, so they
    // must share a layout. A colour of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
    for (std::size_t i = 0; i < bitmap.byteCount(); i += 4) {
        const unsigned alpha = from[i + 3];
        for (int c = 0; c < 3; ++c)
            to[i + c] = std::uint8_t(from[i + c] * alpha / 255);
        to[i + 3] = 0xff;
    }
    return copy;
}

std::shared_ptr<PWImageView> imageViewWithFrame(const std::shared_ptr<PWImage>& image, const FNRect& frame, bool nearest)
{
    auto view = std::make_shared<PWImageView>(image);
    view->setFrame(frame);
    if (nearest)
        view->layer()->setMagnificationFilter("nearest");
    return view;
}

} // namespace

HTFullscreenZoomView::HTFullscreenZoomView(const FNRect& frame) : HTZoomView(frame) {}

std::shared_ptr<HTFullscreenZoomView> HTFullscreenZoomView::_withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTFullscreenZoomView>(frame);
    view->layer()->setName("zoomView");
    view->layer()->setEdgeAntialiasingMask(0);
    setRasterizes(view->layer(), true);
    return view;
}

std::shared_ptr<HTFullscreenZoomView>
HTFullscreenZoomView::_withViewScreenNeedsBlackBackground(const std::shared_ptr<PWView>& view,
                                                         const std::shared_ptr<PWScreen>& screen, bool needsBlackBackground)
{
    auto zoomView = _withFrame(screen ? screen->_referenceBounds() : FNRect{});
    // Has to come before _addBlackBackground, which turns rasterization on again when black is
    // needed.
    setRasterizes(zoomView->layer(), false);
    if (needsBlackBackground)
        zoomView->_addBlackBackground();
    zoomView->addSubview(view);
    return zoomView;
}

std::shared_ptr<HTFullscreenZoomView> HTFullscreenZoomView::withContextHostViewScreen(const std::shared_ptr<PWView>& hostView,
                                                                                      const std::shared_ptr<PWScreen>& screen)
{
    return _withViewScreenNeedsBlackBackground(hostView, screen, false);
}

std::shared_ptr<HTFullscreenZoomView> HTFullscreenZoomView::withViewContainingContextHostSnapshotScreen(
    const std::shared_ptr<PWView>& view, const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot,
    const std::shared_ptr<PWScreen>& screen)
{
    auto wrapper = std::make_shared<HTOrientationTransformWrapperView>(screen ? screen->_referenceBounds() : FNRect{});
    auto zoomView = withContextHostViewScreen(wrapper, screen);
    wrapper->addContentView(view);
    if (sceneSnapshot) {
        // Kept by the zoom view so the pixels can outlive the scene snapshot passed in.
        zoomView->surface_ = sceneSnapshot->surface();
        const auto& settings = sceneSnapshot->context()->settings();
        // Missing settings or an orientation of 0 count as 1.
        wrapper->setContentOrientation(settings && settings->interfaceOrientation() ? settings->interfaceOrientation() : 1);
    }
    return zoomView;
}

std::shared_ptr<HTFullscreenZoomView> HTFullscreenZoomView::withImageScreenOpaque(const std::shared_ptr<PWImage>& image,
                                                                                  const std::shared_ptr<PWScreen>& screen,
                                                                                  bool opaque)
{
    // Pixels are read only if the caller wants an opaque result; an image without a bitmap gets no
    // black.
    return _withViewScreenNeedsBlackBackground(std::make_shared<PWImageView>(image), screen,
                                               opaque && zoomPictureHasTransparentPixels(PWImageBitmap(image)));
}

void HTFullscreenZoomView::_addBlackBackground()
{
    setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
    setRasterizes(layer(), true);
    layer()->setAllowsGroupOpacity(true);
    blackBackground_ = true;
}

// Gives the overlap of the content with the lower half of the status bar, or 0 for no split. A bar
// 40 high at y 0 has its lower half from 20 to 40, so content starting at y 0 is split by 20 and
// content starting at 30 by 10. The snapshot must not be null.
double HTFullscreenZoomView::_splitHeightForSnapshot(const FNRect& contentFrame, const FNRect& statusBarFrame,
                                                     const std::shared_ptr<FKApplicationSnapshot>& snapshot,
                                                     int snapshotOrientation, bool doubleHeightStatusBar, bool preventSplit)
{
    const auto& settings = snapshot->statusBarSettings();
    const bool snapshotHadDoubleHeight = settings && PWStatusBar::isDoubleHeightStyle(settings->style());
    // Only orientations 1 and 2 on a device that is not a tablet can split. A snapshot that
    // already carries a double-height bar is shown whole.
    if (!doubleHeightStatusBar || (snapshotOrientation != 1 && snapshotOrientation != 2) || statusBarFrame.isEmpty() ||
        HTDeviceIsTablet() || snapshotHadDoubleHeight || preventSplit)
        return 0;
    const double sliceHeight = std::floor(statusBarFrame.size.height * 0.5);
    const FNRect slice = FNRect::make(statusBarFrame.origin.x, statusBarFrame.maxY() - sliceHeight,
                                      statusBarFrame.size.width, sliceHeight);
    const double top = std::max(slice.minY(), contentFrame.minY());
    const double bottom = std::min(slice.maxY(), contentFrame.maxY());
    const bool overlapsX = std::min(slice.maxX(), contentFrame.maxX()) > std::max(slice.minX(), contentFrame.minX());
    return overlapsX && bottom > top ? bottom - top : 0;
}

// Lays the snapshot out in contentFrame, split or whole. A null snapshot, or one with no image for
// the orientation, leaves the view empty and black.
std::shared_ptr<HTFullscreenZoomView> HTFullscreenZoomView::
    withContainingBoundsContentFrameStatusBarFrameSnapshotSnapshotOrientationDoubleHeightStatusBarPreventSplitNeedsZoomFilterAsyncDecodeImageForJail(
        const FNRect& containingBounds, const FNRect& contentFrame, const FNRect& statusBarFrame,
        const std::shared_ptr<FKApplicationSnapshot>& snapshot, int snapshotOrientation, bool doubleHeightStatusBar,
        bool preventSplit, bool needsZoomFilter, bool asyncDecodeImage, bool forJail)
{
    auto view = _withFrame(containingBounds);
    setRasterizes(view->layer(), false);
    auto bitmap = snapshot ? snapshot->imageForInterfaceOrientation(snapshotOrientation) : nullptr;
    // An opaque snapshot's pixels are read for see-through ones once (the snapshot keeps the
    // answer): with none the picture is known opaque, with some black goes behind it.
    const bool seeThrough =
        bitmap && snapshot->isImageOpaque() && snapshot->imageHasTransparentPixelsForInterfaceOrientation(snapshotOrientation);
    // A snapshot not marked opaque is never scanned: its image is not declared opaque, and it gets
    // no black on that account.
    const bool knownOpaque = bitmap && snapshot->isImageOpaque() && !seeThrough;
    auto image =
        bitmap ? PWBitmapImage::imageWithBitmap(bitmap, snapshot->scale(), PWImageOrientationUp, knownOpaque) : nullptr;
    if (image) {
        const double split = _splitHeightForSnapshot(contentFrame, statusBarFrame, snapshot, snapshotOrientation,
                                                     doubleHeightStatusBar, preventSplit);
        const double width = contentFrame.size.width, height = contentFrame.size.height;
        if (split > 0) {
            // The top half of the image moves down by the split; the bottom half stays; the band of
            // the split's height in the middle is dropped.
            auto container = std::make_shared<PWView>(contentFrame);
            view->addSubview(container);
            // With a height of 480 and a split of 20, 460 remains: the top view starts at 20 and
            // shows image rows 0 to 230, the rest starts at 250 and shows rows 250 to 480. Rows
            // 230 to 250 are the band left out.
            const double remaining = height - split;
            const double topHeight = std::floor(remaining * 0.5);
            auto top = std::make_shared<PWView>(FNRect::make(0, split, width, topHeight));
            top->setClipsToBounds(true);
            top->addSubview(imageViewWithFrame(image, FNRect::make(0, 0, width, height), needsZoomFilter));
            // Taking remaining - topHeight instead of a second rounded half gives an odd height's
            // extra row to the lower part, so the two views meet and end at the frame's bottom.
            auto rest = std::make_shared<PWView>(FNRect::make(0, split + topHeight, width, remaining - topHeight));
            rest->setClipsToBounds(true);
            rest->addSubview(imageViewWithFrame(image, FNRect::make(0, (remaining - topHeight) - height, width, height),
                                                needsZoomFilter));
            container->addSubview(top);
            container->addSubview(rest);
        } else {
            auto imageView = imageViewWithFrame(image, contentFrame, false);
            imageView->layer()->setAllowsDisplayCompositing(false);
            view->addSubview(imageView);
            auto application = Hearth::sharedApplicationIfExists();
            // Done only when asked for and when the application wants that rotation style; the
            // first image shows until the copy is ready.
            if (asyncDecodeImage && application && application->homeScreenRotationStyleWantsPaneworksRotation()) {
                const double scale = snapshot->scale();
                std::weak_ptr<PWImageView> weakImageView = imageView;
                // The copy is made away from the main queue, and the image view is then updated on
                // the main queue. The block holds the bitmap but only a weak pointer to the view,
                // so the result is dropped if the zoom has ended.
                FNQueue::global()->async([bitmap, scale, weakImageView] {
                    auto decoded = PWBitmapImage::imageWithBitmap(opaqueCopy(*bitmap), scale, PWImageOrientationUp, true);
                    FNQueue::main()->async([decoded, weakImageView] {
                        if (auto imageView = weakImageView.lock())
                            imageView->setImage(decoded);
                    });
                });
            }
        }
    }
    // Black also stands in when there is no image, so the zoom still has a solid surface.
    if (forJail || !image || seeThrough)
        view->_addBlackBackground();
    return view;
}
