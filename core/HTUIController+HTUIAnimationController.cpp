#include "core/HTUIController.h"

#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

#include <numbers>

FNRect HTUIController::statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
    const FNRect& snapshotFrame, int orientation, const std::shared_ptr<PWStatusBarStyleRequest>& request, bool hidden)
{
    return statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(snapshotFrame, nullptr,
                                                                                              orientation, request, hidden);
}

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
    FNAffineTransform transform = PWIntegralTransform(FNAffineTransform::rotation(angle));
    if (scaleFactor != 1.0)
        transform = FNAffineTransform::scale(scaleFactor, scaleFactor).concatenating(transform);
    return transform;
}

void HTUIController::
    addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
        const std::shared_ptr<PWView>& view, FNSize size, const FNRect& destinationFrame, int orientation,
        double scaleFactor, std::shared_ptr<PWStatusBarStyleRequest> request,
        const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor, bool hidden)
{
    FNSize barSize = (orientation == 3 || orientation == 4) ? FNSize{size.height, size.width} : size;
    if (hidden)
        barSize.height = 0;
    const FNAffineTransform transform = _transformForStatusBarWithOrientationScaleFactor(orientation, scaleFactor);
    const bool breadcrumb =
        descriptor && (!descriptor->breadcrumbTitle().empty() || !descriptor->breadcrumbSecondaryTitle().empty());
    if (breadcrumb && request) {
        const std::int64_t style = request->style();
        const std::int64_t breadcrumbStyle = style == 0 ? 2000 : (style == 1 || style == 2) ? 2001 : style;
        request = std::make_shared<PWStatusBarStyleRequest>(breadcrumbStyle, request->isLegacy(),
                                                            request->legibilityStyle(), request->foregroundColor());
    }
    auto container = std::make_shared<PWView>(FNRect{{0, 0}, barSize});
    auto bar = std::make_shared<HTFakeStatusBarView>(FNRect{{0, 0}, barSize});
    bar->setPersistentAnimationsEnabled(false);
    bar->setOrientation(orientation);
    bar->layer()->setEdgeAntialiasingMask(0);
    if (descriptor)
        bar->setOverrideBreadcrumbTitleSecondaryTitle(descriptor->breadcrumbTitle(), descriptor->breadcrumbSecondaryTitle());
    bar->setStyleRequest(request);
    if (HTDeviceIsTablet() && request && request->isDoubleHeight())
        bar->forceUpdateDoubleHeightStatus();
    container->addSubview(bar);
    container->setTransform(transform);
    container->setCenter({destinationFrame.midX(), destinationFrame.midY()});
    container->setBounds(FNRect{{0, 0}, barSize});
    view->addSubview(container);
}

FNAffineTransform HTUIController::_transformAndFrameForLaunchImageContextHostViewWithOrientationStatusBarHeightInJailRect(
    FNRect* frame, int orientation, double statusBarHeight, const FNRect& jailRect)
{
    const double x = jailRect.origin.x, y = jailRect.origin.y, w = jailRect.size.width, h = jailRect.size.height;
    const double s = statusBarHeight;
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
