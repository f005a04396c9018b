/*
 * Builds the views used to zoom an application, from a stored snapshot, a live scene snapshot or a
 * context host view, and fetches a launch image with a timed wait. The scene lookup picks a screen
 * and size, finds a stored snapshot and passes both to the main builder. That builder works out
 * content and status bar rectangles, maps them into the classic-mode frame when there is one, and
 * lays a fake bar on top. Orientations are plain integers, 1 and 2 portrait, 3 and 4 landscape,
 * and bar rectangles are kept in portrait coordinates until the bar is rotated into place.
 */
#include "core/HTUIController.h"

#include "animations/HTClippedZoomView.h"
#include "animations/HTFullscreenZoomView.h"
#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "applications/HTWebApplication.h"
#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "applications/HTApplicationInfo.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKLaunchImageProvider.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "framekeep/FKStatusBarSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>

namespace {

// Zero and other values outside 1 to 4 are neither portrait nor landscape, so they never match a
// snapshot's kind below.
bool zoomOrientationIsPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}

bool zoomOrientationIsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

// Snaps to whole device pixels: at scale 2, 10.3 becomes 20.6, rounds to 21 and gives 10.5. With
// no screen, or a scale that is not positive, it rounds to whole points.
double zoomRoundToScreenScale(double value)
{
    auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::round(value * scale) / scale;
}

} // namespace

// Scales first and then adds the offset, which is not scaled: x 10 at scale 0.5 with offset 20
// gives 25. Origin and size are rounded separately, so the far edge may fall a pixel away from
// where rounding it directly would put it.
FNRect HTZoomRectForScaleAndOffset(const FNRect& rect, double scale, FNPoint offset)
{
    FNRect result = rect;
    if (scale != 1.0)
        result = FNRect::make(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    return FNRect::make(zoomRoundToScreenScale(result.origin.x + offset.x), zoomRoundToScreenScale(result.origin.y + offset.y),
                        zoomRoundToScreenScale(result.size.width), zoomRoundToScreenScale(result.size.height));
}

// Size is the portrait size the rectangle lives in. Orientation 2 mirrors both axes; 3 and 4 also
// swap width and height. In 320 by 480, a top strip 0, 0, 320, 20 becomes 0, 0, 20, 320 in
// orientation 3 and 460, 0, 20, 320 in orientation 4. Other values return the rectangle unchanged.
FNRect HTRectConvertedFromPortraitToInterfaceOrientation(const FNRect& rect, FNSize size, int orientation)
{
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    switch (orientation) {
    case 2:
        return FNRect::make(size.width - x - w, size.height - y - h, w, h);
    case 3:
        return FNRect::make(y, size.width - x - w, h, w);
    case 4:
        return FNRect::make(size.height - y - h, x, h, w);
    default:
        return rect;
    }
}

FNRect HTUIController::statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
    const FNRect& snapshotFrame, int orientation, const std::shared_ptr<PWStatusBarStyleRequest>& request, bool hidden)
{
    return statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(snapshotFrame, nullptr,
                                                                                              orientation, request, hidden);
}

// Cuts a strip as thick as the bar from the edge where it sits, and hands back the rest through
// remainder if the caller wants it; the two together cover the frame. In 320 by 480 with a bar of
// 20, orientation 1 gives 320 by 20 at the top and leaves 320 by 460 at y 20. A hidden bar gives a
// strip of no thickness and leaves the whole frame. Without a request, style 0 sets the thickness.
FNRect HTUIController::statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
    const FNRect& snapshotFrame, FNRect* remainder, int orientation,
    const std::shared_ptr<PWStatusBarStyleRequest>& request, bool hidden)
{
    const double height =
        hidden ? 0 : PWStatusBar::heightForStyleOrientation(request ? request->style() : 0, orientation);
    const FNRect& r = snapshotFrame;
    FNRect slice, rest;
    switch (orientation) {
    case 1: // top edge
        // The thickness is capped at the frame's own extent, here and in the other cases, so a
        // frame smaller than the bar leaves an empty rest and not a negative one.
        slice = FNRect::make(r.origin.x, r.origin.y, r.size.width, std::min(height, r.size.height));
        rest = FNRect::make(r.origin.x, r.origin.y + slice.size.height, r.size.width, r.size.height - slice.size.height);
        break;
    case 2: // bottom edge
        slice = FNRect::make(r.origin.x, r.maxY() - std::min(height, r.size.height), r.size.width,
                             std::min(height, r.size.height));
        rest = FNRect::make(r.origin.x, r.origin.y, r.size.width, r.size.height - slice.size.height);
        break;
    case 4: // left edge
        slice = FNRect::make(r.origin.x, r.origin.y, std::min(height, r.size.width), r.size.height);
        rest = FNRect::make(r.origin.x + slice.size.width, r.origin.y, r.size.width - slice.size.width, r.size.height);
        break;
    // Orientation 3 lands here, and so does a value outside 1 to 4.
    default: // right edge
        slice = FNRect::make(r.maxX() - std::min(height, r.size.width), r.origin.y, std::min(height, r.size.width),
                             r.size.height);
        rest = FNRect::make(r.origin.x, r.origin.y, r.size.width - slice.size.width, r.size.height);
        break;
    }
    if (remainder)
        *remainder = rest;
    return slice;
}

FNAffineTransform HTUIController::_transformForStatusBarWithOrientationScaleFactor(int orientation, double scaleFactor)
{
    double angle = 0;
    if (orientation == 4)
        angle = -std::numbers::pi / 2;
    else if (orientation == 3)
        angle = std::numbers::pi / 2;
    else if (orientation == 2)
        angle = std::numbers::pi;
    // Only the rotation passes through PWIntegralTransform. The scale is joined afterwards, so a
    // fractional factor such as 0.85 stays out of that step.
    FNAffineTransform transform = PWIntegralTransform(FNAffineTransform::rotation(angle));
    if (scaleFactor != 1.0)
        transform = FNAffineTransform::scale(scaleFactor, scaleFactor).concatenating(transform);
    return transform;
}

// Lays the bar out upright inside a container and rotates and scales the container, so the bar
// itself works in plain, unturned coordinates. The size is the strip's before any scaling, while
// the destination frame says where its centre goes.
void HTUIController::
    addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
        const std::shared_ptr<PWView>& view, FNSize size, const FNRect& destinationFrame, int orientation,
        double scaleFactor, std::shared_ptr<PWStatusBarStyleRequest> request,
        const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, bool hidden)
{
    // In landscape the strip is tall and narrow in portrait coordinates. A strip of 20 by 480
    // becomes a bar of 480 by 20, which the transform then turns back.
    FNSize barSize = (orientation == 3 || orientation == 4) ? FNSize{size.height, size.width} : size;
    // A hidden bar is still added, with no height.
    if (hidden)
        barSize.height = 0;
    const FNAffineTransform transform = _transformForStatusBarWithOrientationScaleFactor(orientation, scaleFactor);
    const bool breadcrumb =
        descriptor && (!descriptor->breadcrumbTitle().empty() || !descriptor->breadcrumbSecondaryTitle().empty());
    if (breadcrumb && request) {
        // A breadcrumb needs its own style: 0 becomes 2000, 1 and 2 become 2001, and others stay.
        // A new request replaces the local pointer, so the one the caller holds is not changed.
        const std::int64_t style = request->style();
        const std::int64_t breadcrumbStyle = style == 0 ? 2000 : (style == 1 || style == 2) ? 2001 : style;
        request = std::make_shared<PWStatusBarStyleRequest>(breadcrumbStyle, request->isLegacy(),
                                                            request->legibilityStyle(), request->foregroundColor());
    }
    // The bar draws once, set up and in its place.
    PWStatusBar::RedrawBatch batch;
    auto container = std::make_shared<PWView>(FNRect{{0, 0}, barSize});
    auto bar = std::make_shared<HTFakeStatusBarView>(FNRect{{0, 0}, barSize});
    bar->setPersistentAnimationsEnabled(false);
    bar->setOrientation(orientation);
    bar->layer()->setEdgeAntialiasingMask(0);
    // An empty title is passed as nullopt, so it counts as no title at all and not as an empty
    // one.
    if (descriptor)
        bar->setOverrideBreadcrumbTitleSecondaryTitle(
            descriptor->breadcrumbTitle().empty() ? std::nullopt : std::optional(descriptor->breadcrumbTitle()),
            descriptor->breadcrumbSecondaryTitle().empty() ? std::nullopt
                                                           : std::optional(descriptor->breadcrumbSecondaryTitle()));
    bar->setStyleRequest(request);
    if (request && request->isDoubleHeight() && HTDeviceIsTablet())
        bar->forceUpdateDoubleHeightStatus();
    container->addSubview(bar);
    container->setTransform(transform);
    // Centre and bounds place the container without depending on its transform: bounds of 480 by
    // 20, turned a quarter, cover a destination of 20 by 480 with the same centre.
    container->setCenter({destinationFrame.midX(), destinationFrame.midY()});
    container->setBounds(FNRect{{0, 0}, barSize});
    view->addSubview(container);
}

// Computes the frame and the rotation for a host view inside the classic-mode rectangle, leaving
// room for the bar. The frame is both input and output: an orientation outside 1 to 4 leaves the
// caller's value alone, and a null pointer just drops it.
FNAffineTransform HTUIController::_transformAndFrameForLaunchImageContextHostViewWithOrientationStatusBarHeightInJailRect(
    FNRect* frame, int orientation, double statusBarHeight, const FNRect& jailRect)
{
    const double x = jailRect.origin.x, y = jailRect.origin.y, w = jailRect.size.width, h = jailRect.size.height;
    const double s = statusBarHeight;
    // Half of what is left of the height after the width and the bar: 320 by 480 with a bar of 20
    // gives 70. Only the quarter turns use it.
    const double t = (h - w - s) * 0.5;
    FNAffineTransform transform;
    FNRect result = frame ? *frame : FNRect{};
    switch (orientation) {
    case 1:
        result = FNRect::make(x, y + s, w, h - s);
        break;
    case 2:
        result = FNRect::make(x, y, w, h - s);
        transform = FNAffineTransform::rotation(std::numbers::pi);
        break;
    case 3:
        // For the quarter turns the frame is given in its unrotated landscape size, so 320 by 480
        // with a bar of 20 gives 480 by 300.
        result = FNRect::make(x, y + s, h, w - s);
        transform = FNAffineTransform::rotation(std::numbers::pi / 2).concatenating(FNAffineTransform::translation(t, s + t));
        break;
    case 4:
        result = FNRect::make(x, y + s, h, w - s);
        transform = FNAffineTransform::rotation(-std::numbers::pi / 2).concatenating(FNAffineTransform::translation(-t, -t));
        break;
    default:
        break;
    }
    if (frame)
        *frame = result;
    return PWIntegralTransform(transform);
}

FNRect HTUIController::_referenceBoundsForApp(const std::shared_ptr<HTApplication>& application)
{
    // Only the size of the scene's frame is used, with the origin set to zero, so a scene placed
    // elsewhere still yields bounds. Without a main scene the main screen's bounds serve, and
    // without a screen the result is empty.
    if (auto scene = application ? application->mainScene() : nullptr)
        return FNRect{{0, 0}, scene->settings()->frame().size};
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds() : FNRect{};
}

std::shared_ptr<FKStatusBarSettings>
HTUIController::_effectiveStatusBarSettingsForSnapshotApplication(const std::shared_ptr<FKApplicationSnapshot>& snapshot,
                                                                  const std::shared_ptr<HTApplication>& application)
{
    // The snapshot's own settings count only if it pictures the application's content. For other
    // content they are built from the application's defaults, with the hidden flag taken for the
    // snapshot's orientation.
    if (snapshot->statusBarSettings() && snapshot->contentType() == FKApplicationSnapshot::kContentTypeApplication)
        return snapshot->statusBarSettings();
    auto settings = std::make_shared<FKMutableStatusBarSettings>();
    settings->setHidden(application->defaultStatusBarHiddenForOrientation(snapshot->interfaceOrientation()));
    settings->setStyle(application->defaultStatusBarStyle());
    return settings;
}

std::shared_ptr<HTZoomView>
HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
    const std::shared_ptr<HTApplication>& application, const std::shared_ptr<PWScreen>& screen, int orientation,
    const std::shared_ptr<FKApplicationSnapshot>& snapshot, FNSize snapshotSize,
    const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, bool decodeImage)
{
    // The bar is measured in snapshotSize while the content frame comes from the snapshot itself,
    // so the two must share one reference size or they would not line up.
    FN_PARAMETER_ASSERT_TEXT(!snapshot || snapshot->referenceSize() == snapshotSize,
                             "!snapshot || GXSizeEqualToSize([snapshot referenceSize], snapshotSize)");
    const bool main = screen && screen == PWScreen::mainScreen();
    // Classic mode applies on the main screen only. The view then spans the whole screen with the
    // picture set inside it; otherwise it is just as large as the snapshot.
    const bool jail = main && application->isClassic();
    const FNRect containing = jail ? screen->_referenceBounds() : FNRect{{0, 0}, snapshotSize};
    if (!snapshot) {
        auto black = HTZoomView::_withFrame(containing);
        black->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
        // A web clip with nothing saved starts on the picture its page names for starting.
        if (auto web = std::dynamic_pointer_cast<HTWebApplication>(application))
            if (auto startup = web->_customStartupImageForLaunchingOrientation(orientation)) {
                // A clip in classic mode shows it in the mode's frame, on black.
                const FNRect frame = jail ? application->snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(
                                                containing, 1, nullptr)
                                          : black->bounds();
                auto picture = std::make_shared<PWImageView>(frame);
                picture->setImage(std::move(startup));
                black->addSubview(picture);
            }
        return black;
    }
    const int snapshotOrientation = snapshot->interfaceOrientation();
    const bool sameKind = (zoomOrientationIsPortrait(orientation) && zoomOrientationIsPortrait(snapshotOrientation)) ||
                          (zoomOrientationIsLandscape(orientation) && zoomOrientationIsLandscape(snapshotOrientation));
    // The requested orientation is used only within the same kind: 1 asked for with 2 stored gives
    // 1. A landscape picture asked for in portrait keeps its own orientation, so the bar goes on
    // an edge that fits the picture.
    const int effective = sameKind ? orientation : snapshotOrientation;
    const auto settings = _effectiveStatusBarSettingsForSnapshotApplication(snapshot, application);
    auto request = application->statusBarEffectiveStyleRequestWithStyle(settings->style());
    const FNRect snapshotFrame{{0, 0}, snapshotSize};
    FNRect contentFrame = snapshot->contentFrame();
    const bool noBarInJail = jail && !application->includesStatusBarInClassicJail();
    // When the classic frame leaves the bar out, the application's hidden setting is ignored,
    // because a bar across the whole screen is added further down.
    const bool hidden = noBarInJail ? false : settings->isHidden();
    const FNRect unmappedBar = main ? statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
                                          snapshotFrame, effective, request, hidden)
                                    : FNRect{};
    // Two rectangles are kept. The unmapped one gives the bar its natural size; this one is mapped
    // into the classic frame and gives its place, and the scale passed along makes the first fit
    // the second.
    FNRect bar = unmappedBar;
    double scale = 1.0;
    bool needsZoomFilter = false;
    if (jail) {
        needsZoomFilter = application->classicAppZoomedInOrRequiresHiDPI() && application->classicAppZoomedIn();
        // Fills in scale as well as returning the frame, so it must come before the two mappings
        // that use both. At scale 0.5 with an origin of 80, 120, content of 0, 0, 320, 480 becomes
        // 80, 120, 160, 240.
        const FNRect jailRect =
            application->snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(containing, 1, &scale);
        contentFrame = HTZoomRectForScaleAndOffset(contentFrame, scale, jailRect.origin);
        bar = HTZoomRectForScaleAndOffset(bar, scale, jailRect.origin);
    }
    const bool doubleHeight = main && request && request->isDoubleHeight();
    // Only a double-height bar splits the picture.
    const bool preventSplit =
        doubleHeight && application->_defaultValueForKeyUrlScheme(HTDefaultPNGPreventSplitKey, application->urlScheme()).boolValue();
    auto view = HTFullscreenZoomView::
        withContainingBoundsContentFrameStatusBarFrameSnapshotSnapshotOrientationDoubleHeightStatusBarPreventSplitNeedsZoomFilterAsyncDecodeImageForJail(
            containing, contentFrame, bar, snapshot, effective, doubleHeight, preventSplit, needsZoomFilter, decodeImage, jail);
    // The bar across the whole screen is computed only later, so here its flag stands for it
    // rather than its rectangle.
    const bool hasBar = noBarInJail || !bar.isEmpty();
    if (!noBarInJail && application->usesLegacyStatusBar()) {
        // Legacy applications get style 1 in place of the style from the settings.
        request = application->statusBarEffectiveStyleRequestWithStyle(1);
        if (hasBar) {
            // Legacy content leaves the bar's place empty; black fills it behind the fake bar.
            auto black = std::make_shared<PWView>(bar);
            black->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
            view->addSubview(black);
            view->bringSubviewToFront(black);
        }
    }
    FNSize barSize = unmappedBar.size;
    double factor = scale;
    // Measures the bar again, against the whole screen and not the classic frame, so it is drawn
    // unscaled. This follows the creation of the zoom view, which was given the bar rectangle that
    // goes with the picture.
    if (noBarInJail) {
        request = application->statusBarEffectiveStyleRequestWithStyle(1);
        bar = statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(containing, effective, request, false);
        barSize = bar.size;
        factor = 1.0;
    }
    bool groupOpacity = false;
    // Other screens get no fake bar, nor does a descriptor that forces it hidden.
    if (hasBar && main && !(descriptor && descriptor->isForcedHidden())) {
        addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
            view, barSize, bar, effective, factor, request, descriptor, hidden);
        // Group opacity makes picture and bar fade as one. It is turned on only if a bar was added
        // and that bar is opaque, legacy or without a request.
        groupOpacity = !request || !request->isTranslucent() || request->isLegacy();
    }
    view->layer()->setAllowsGroupOpacity(groupOpacity);
    return view;
}

std::shared_ptr<HTZoomView>
HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
    const std::shared_ptr<HTApplication>& application, const std::string& sceneID, int orientation,
    const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, const std::optional<std::string>& imageName,
    bool decodeImage)
{
    // The car scene is pictured at the car screen's size, every other scene at the main screen's.
    auto screen = PWScreen::mainScreen();
    if (auto car = PWScreen::_carScreen(); car && application->carSceneID() == sceneID)
        screen = car;
    const bool main = screen == PWScreen::mainScreen();
    // A classic application on the main screen is looked up at the size it launches in, not at the
    // screen's size.
    const FNSize size = main && application->isClassic() ? application->defaultLaunchingSizeForScreen(screen)
                                                         : (screen ? screen->_referenceBounds().size : FNSize{});
    // The same size goes to this lookup and to the builder, whose assertion compares it with the
    // snapshot's reference size. A null snapshot is passed on as well, and the builder answers it
    // with a black view.
    auto snapshot = application->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
        imageName, sceneID, size, screen ? screen->scale() : 1.0, orientation);
    return zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        application, screen, orientation, snapshot, size, descriptor, decodeImage);
}

std::shared_ptr<HTZoomView> HTUIController::zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
    const std::shared_ptr<HTApplication>& application, const std::string& sceneID, const std::shared_ptr<PWScreen>& screen,
    const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor)
{
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
    const auto& manager = scene ? scene->contextHostManager() : nullptr;
    auto context = manager ? manager->snapshotContextForRequester(std::nullopt) : nullptr;
    // Without a scene, a host manager or a context there is nothing to picture, so callers must be
    // ready for null.
    if (!context)
        return nullptr;
    const FNRect reference = _referenceBoundsForApp(application);
    const bool jail = application->isClassic() && screen && screen == PWScreen::mainScreen();
    const FNRect frame =
        jail ? application->snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(reference, 1, nullptr) : reference;
    // The context must be complete, with frame, opacity and excluded layers, before the snapshot
    // view is made from it.
    context->setFrame(frame);
    context->setOpaque(!application->isTranslucent());
    // With the bar forced hidden, the application's own status bar layer is kept out of the
    // picture. It is found through the context ID in the state settings; an ID that matches no
    // layer excludes nothing.
    if (descriptor && descriptor->isForcedHidden()) {
        const auto contextID = application->objectForStateSetting(HTStateSettingStatusBarWindowID).integerValue(0);
        if (auto layer = scene->layerManager()->layerWithContextID(static_cast<std::uint32_t>(contextID)))
            context->setLayersToExclude({layer});
    }
    auto snapshotView = manager->snapshotViewWithContext(context);
    if (!snapshotView)
        return nullptr;
    // Building the view has a side effect: a picture of the main scene is also saved as the
    // application's suspend snapshot. Other scenes are not saved.
    if (application->_isMainSceneID(sceneID))
        application->saveSuspendSnapshotForSceneSnapshot(snapshotView->sceneSnapshot());
    // A context without settings counts as orientation 1. Orientations 0 and 1 keep the portrait
    // frame; the others need it converted within the reference size.
    const int orientation = context->settings() ? context->settings()->interfaceOrientation() : 1;
    snapshotView->setFrame(orientation == 1 || orientation == 0
                               ? frame
                               : HTRectConvertedFromPortraitToInterfaceOrientation(frame, reference.size, orientation));
    // In classic mode the snapshot covers only part of the screen, so it sits in a full-size
    // container with black added behind. The container's sides are swapped in landscape, 320 by
    // 480 becoming 480 by 320, to match the converted frame.
    if (jail) {
        FNSize size = reference.size;
        if (zoomOrientationIsLandscape(orientation))
            std::swap(size.width, size.height);
        auto container = std::make_shared<PWView>(FNRect{reference.origin, size});
        container->addSubview(snapshotView);
        auto zoomView =
            HTFullscreenZoomView::withViewContainingContextHostSnapshotScreen(container, snapshotView->sceneSnapshot(), screen);
        zoomView->_addBlackBackground();
        return zoomView;
    }
    return HTFullscreenZoomView::withViewContainingContextHostSnapshotScreen(snapshotView, snapshotView->sceneSnapshot(),
                                                                             screen);
}

std::shared_ptr<HTZoomView> HTUIController::zoomViewForContextHostViewApplicationSceneIDStatusBarDescriptor(
    const std::shared_ptr<PWView>& hostView, const std::shared_ptr<HTApplication>& application, const std::string& sceneID,
    const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor)
{
    (void)sceneID;
    const int orientation =
        static_cast<int>(application->objectForStateSetting(HTStateSettingStatusBarOrientation).integerValue(0));
    auto view = HTFullscreenZoomView::withContextHostViewScreen(hostView, PWScreen::mainScreen());
    // The host view is used whole unless the bar is forced hidden. Then the bar's strip is clipped
    // away: in 320 by 480 with a bar of 20 in orientation 1, the part from y 20 down remains. If
    // the application hides its bar already, the remainder is the full bounds.
    if (!descriptor || !descriptor->isForcedHidden())
        return view;
    FNRect remainder;
    statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
        _referenceBoundsForApp(application), &remainder, orientation, application->effectiveStatusBarStyleRequest(),
        application->statusBarHiddenForOrientation(orientation));
    return HTClippedZoomView::withClippingFrameFullscreenZoomView(remainder, view);
}

// Turns an asynchronous request into a blocking call: it describes the launch state, asks the
// provider and waits up to one second for the answer. A timeout and an answer without an image
// both return null.
std::shared_ptr<PWImage> HTUIController::_framekeepLaunchImageForApplicationSceneIDDisplayInterfaceOrientationReferenceSize(
    const std::shared_ptr<HTApplication>& application, const std::string& sceneID, const std::shared_ptr<SHSDisplay>& display,
    int orientation, FNSize referenceSize)
{
    auto request = std::make_shared<FKLaunchStateRequest>();
    request->display = display;
    request->sceneID = sceneID;
    request->isMainScene = sceneID == application->mainSceneID();
    request->referenceSize = referenceSize;
    const auto style = application->effectiveStatusBarStyleRequest();
    // The state is 0 for a hidden bar, 2 for a double-height one and 1 otherwise. Hidden is tested
    // first, so it wins over double height, and a missing style request counts as 1.
    request->statusBarState =
        application->defaultStatusBarHiddenForOrientation(orientation) ? 0 : (style && style->isDoubleHeight() ? 2 : 1);
    request->interfaceOrientation = orientation;
    request->urlSchemeName = application->_additionalDisplayQualification();
    auto info = FKApplicationLaunchCompatibilityInfo::_compatibilityInfoForAppInfo(application->_appInfo());

    // The handler may come after the wait gave up; what it shares outlives this call.
    struct Wait {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
        std::shared_ptr<TZBitmap> image;
    };
    auto wait = std::make_shared<Wait>();
    FKLaunchImageProvider::sharedInstance()->launchImageForApplicationWithCompatibilityInfoLaunchRequestCompletionHandler(
        info, request, [wait](std::shared_ptr<TZBitmap> image) {
            // Image and flag change together under the mutex, so the waiter cannot see the flag
            // set without the image that belongs to it.
            std::lock_guard lock(wait->mutex);
            wait->image = std::move(image);
            wait->done = true;
            wait->answered.notify_all();
        });
    // The lock is taken only after the request has been made, so a handler that runs inside that
    // call can still get the mutex. The predicate then finds an answer that came before the wait
    // began, and it also keeps a spurious wake-up from ending the wait early.
    std::unique_lock lock(wait->mutex);
    if (!wait->answered.wait_for(lock, std::chrono::nanoseconds(1'000'000'000), [&wait] { return wait->done; }) ||
        !wait->image)
        return nullptr;
    auto screen = PWScreen::mainScreen();
    return PWBitmapImage::imageWithBitmap(wait->image, screen ? screen->scale() : 1.0);
}
