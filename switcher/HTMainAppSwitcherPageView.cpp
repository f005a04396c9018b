/*
 * Works out the geometry of a switcher card from the main screen's reference bounds and the
 * interface orientation. sizeForOrientation builds outwards, adding a border to the scaled screen
 * size; _viewFrame takes the same border and margin off the card's bounds, and _scaleTransform
 * fits full-size content into what remains. The border and the 10 points of height therefore have
 * to stay in step between them.
 */
#include "switcher/HTMainAppSwitcherPageView.h"

#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNFormat.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "switcher/HTAppSwitcherController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

namespace {

FNSize referenceSize()
{
    return PWScreen::mainScreen()->_referenceBounds().size;
}

// Width and height are exchanged for landscape, so a 375 by 667 screen yields 667 by 375.
FNSize referenceSizeForOrientation(int orientation)
{
    const FNSize size = referenceSize();
    return PWInterfaceOrientationIsLandscape(orientation) ? FNSize{size.height, size.width} : size;
}

const char* orientationName(int orientation)
{
    switch (orientation) {
    case 2:
        return "PWInterfaceOrientationPortraitUpsideDown";
    case 3:
        return "PWInterfaceOrientationLandscapeLeft";
    case 4:
        return "PWInterfaceOrientationLandscapeRight";
    default:
        return "PWInterfaceOrientationPortrait";
    }
}

} // namespace

double HTMainAppSwitcherPageView::_horizontalEdgeBorderForOrientation(int orientation)
{
    if (HTDeviceIsTablet())
        return 25;
    // The tallest class is tested first and the limits are strict: a height of exactly 667 gets 6,
    // and one of exactly 568 falls through to the last line, where orientation decides.
    const double height = referenceSize().height;
    if (height > 667)
        return 6.6666665;
    if (height > 568)
        return 6;
    return PWInterfaceOrientationIsLandscape(orientation) ? 7.5 : 4;
}

FNSize HTMainAppSwitcherPageView::sizeForOrientation(int orientation)
{
    const double scale = HTAppSwitcherController::pageScale();
    const double width = referenceSize().width * scale;
    const double height = referenceSize().height * scale;
    const double border = _horizontalEdgeBorderForOrientation(orientation);
    const bool landscape = PWInterfaceOrientationIsLandscape(orientation);
    // With a page scale of 0.5 on a 375 by 667 phone in portrait, the border is 6 and the size is
    // 187.5 + 12 by 333.5 + 10, that is 199.5 by 343.5 before rounding down.
    return {HTFloatFloorForScale((landscape ? height : width) + 2 * border, 0), HTFloatFloorForScale((landscape ? width : height) + 10, 0)};
}

void HTMainAppSwitcherPageView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    setNeedsLayout();
}

FNRect HTMainAppSwitcherPageView::_viewFrame() const
{
    const FNRect page = bounds();
    const double border = _horizontalEdgeBorderForOrientation(orientation_);
    // Undoes the padding of sizeForOrientation: 199.5 by 343.5 gives back 187.5 by 333.5, placed
    // at (6, 5).
    return {{page.origin.x + border, page.origin.y + 5}, {page.size.width - 2 * border, page.size.height - 10}};
}

FNAffineTransform HTMainAppSwitcherPageView::_scaleTransform() const
{
    const FNRect frame = _viewFrame();
    const FNSize reference = referenceSizeForOrientation(orientation_);
    // Each axis has its own ratio, since rounding the card size down can leave the two slightly
    // different.
    return FNAffineTransform::scale(frame.size.width / reference.width, frame.size.height / reference.height);
}

FNPoint HTMainAppSwitcherPageView::_centerForSubviewLayout() const
{
    const FNRect page = bounds();
    FNPoint centre{page.origin.x + page.size.width / 2, page.origin.y + page.size.height / 2};
    // The large phones' pages sit a third of a point off so their content lands on whole pixels.
    if (!HTDeviceIsTablet() && referenceSize().height > 667) {
        if (PWInterfaceOrientationIsLandscape(orientation_)) {
            centre.x += 1.0 / 3;
            centre.y -= 2.0 / 3;
        } else {
            centre.x -= 1.0 / 3;
        }
    }
    return centre;
}

std::string HTMainAppSwitcherPageView::description() const
{
    return FNFormat("%@ : %@", HTAppSwitcherPageView::description(), orientationName(orientation_));
}
