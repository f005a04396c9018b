#include "gestures/HTScreenEdgePanGestureRecognizer.h"

#include "core/Hearth.h"
#include "gestures/HTSystemGestureRecognizerDelegate.h"
#include "stagehand/SHSystemGestureManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWView.h"

#include <cmath>

HTScreenEdgePanGestureRecognizer::HTScreenEdgePanGestureRecognizer(int type) : PWScreenEdgePanGestureRecognizer(type)
{
    shouldUsePomaceFlags_ = PWScreenEdgePanGestureRecognizer::_shouldUsePomaceFlags();
    setHysteresis(10);
}

bool HTScreenEdgePanGestureRecognizer::isLocationWithinGrabberActiveZone() const
{
    const unsigned edge = edges();
    const bool alongX = edge & (PWRectEdgeTop | PWRectEdgeBottom);
    const bool alongY = edge & (PWRectEdgeLeft | PWRectEdgeRight);
    if (!alongX && !alongY)
        return true;
    auto self = std::static_pointer_cast<PWGestureRecognizer>(std::const_pointer_cast<FNObject>(shared_from_this()));
    auto systemDelegate = std::dynamic_pointer_cast<HTSystemGestureRecognizerDelegate>(delegate());
    auto view = systemDelegate ? systemDelegate->viewForSystemGestureRecognizer(self) : nullptr;
    FNPoint location;
    FNRect bounds;
    if (view) {
        location = SHSystemGestureLocationInView(self, view.get());
        bounds = view->bounds();
    } else {
        location = touches().empty() ? FNPoint{} : touches().front()->locationInSceneReferenceSpace();
        bounds = PWScreen::mainScreen()->bounds();
    }
    const double width = grabberActiveZoneWidth();
    if (alongX && std::fabs(location.x - bounds.midX()) > width)
        return false;
    if (alongY && std::fabs(location.y - bounds.midY()) > width)
        return false;
    return true;
}

FNPoint HTScreenEdgePanGestureRecognizer::_locationForTouch(const std::shared_ptr<PWTouch>& touch) const
{
    return touch->locationInSceneReferenceSpace();
}

int HTScreenEdgePanGestureRecognizer::_touchInterfaceOrientation() const
{
    auto application = Hearth::sharedApplicationIfExists();
    return application ? application->activeInterfaceOrientation() : 1;
}
