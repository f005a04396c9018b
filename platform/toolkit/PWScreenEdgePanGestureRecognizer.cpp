#include "toolkit/PWScreenEdgePanGestureRecognizer.h"

#include "foundation/FNClassRegistry.h"
#include "toolkit/PWPreviewInteractionForceLevelClassifier.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

// Registered here: whoever makes edge recognizers links this file, and looks the classifier up by name.
FN_REGISTER_CLASS(PWPreviewInteractionForceLevelClassifier)

PWScreenEdgePanGestureRecognizer::PWScreenEdgePanGestureRecognizer(int type) : type_(type) {}

FNPoint PWScreenEdgePanGestureRecognizer::_locationForTouch(const std::shared_ptr<PWTouch>& touch) const
{
    return touch->locationInView(nullptr);
}

unsigned PWScreenEdgePanGestureRecognizer::_edgesForPoint(FNPoint point) const
{
    auto screen = PWScreen::mainScreen();
    const FNSize portrait = screen ? screen->bounds().size : FNSize{};
    const int orientation = _touchInterfaceOrientation();
    const FNPoint turned = PWWindowConvertPointFromOrientationToOrientation(point, 1, orientation, portrait);
    const bool landscape = orientation == 3 || orientation == 4;
    const double width = landscape ? portrait.height : portrait.width;
    const double height = landscape ? portrait.width : portrait.height;
    const double region = edgeRegionSize_;
    unsigned edges = PWRectEdgeNone;
    if (turned.y <= region)
        edges |= PWRectEdgeTop;
    if (turned.x <= region)
        edges |= PWRectEdgeLeft;
    if (turned.y >= height - region)
        edges |= PWRectEdgeBottom;
    if (turned.x >= width - region)
        edges |= PWRectEdgeRight;
    return edges;
}

bool PWScreenEdgePanGestureRecognizer::isPressedFirmlyWithinRegion() const
{
    auto touch = firstTouch_.lock();
    return touch && classifier_ && classifier_->forceLevelForTouch(*touch) >= 1 && (_edgesForPoint(_locationForTouch(touch)) & edges_);
}

bool PWScreenEdgePanGestureRecognizer::_canBeginWithMovement(double distance) const
{
    if (type_ == kTypeForcePress)
        return isPressedFirmlyWithinRegion();
    return PWPanGestureRecognizer::_canBeginWithMovement(distance);
}

void PWScreenEdgePanGestureRecognizer::touchesBegan(const PWTouchSet& added, const std::shared_ptr<PWEvent>& event)
{
    const bool first = touches().size() == added.size();
    PWPanGestureRecognizer::touchesBegan(added, event);
    if (!first || added.empty() || state() != State::Possible)
        return;
    firstTouch_ = added.front();
    if (!(_edgesForPoint(_locationForTouch(added.front())) & edges_))
        setState(State::Failed);
}

void PWScreenEdgePanGestureRecognizer::reset()
{
    firstTouch_.reset();
    PWPanGestureRecognizer::reset();
}
