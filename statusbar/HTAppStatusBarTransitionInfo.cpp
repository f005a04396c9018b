#include "statusbar/HTAppStatusBarTransitionInfo.h"

#include "foundation/FNFormat.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWStatusBar.h"

namespace {

std::string transitionName(int transition)
{
    static const char* const kNames[] = {"none", "fade-in", "fade-out", "persist", "slide"};
    return transition >= 0 && transition < 5 ? kNames[transition] : std::string();
}

std::string describe(const std::shared_ptr<PWStatusBarStyleRequest>& request)
{
    if (!request)
        return {};
    return FNFormat("<%@:%p style=%i legacy=%i legibility=%i fgColor=%@>", "PWStatusBarStyleRequest", request.get(),
                    static_cast<int>(request->style()), request->isLegacy() ? 1 : 0,
                    static_cast<int>(request->legibilityStyle()), request->foregroundColor());
}

bool sameRequest(const std::shared_ptr<PWStatusBarStyleRequest>& a, const std::shared_ptr<PWStatusBarStyleRequest>& b)
{
    if (!a || !b)
        return a == b;
    return a->style() == b->style() && a->isLegacy() == b->isLegacy() &&
           a->legibilityStyle() == b->legibilityStyle() && a->foregroundColor() == b->foregroundColor();
}

} // namespace

std::string HTAppStatusBarTransitionInfo::description() const
{
    const std::string orientation = startOrientation_ == endOrientation_
                                        ? FNFormat("%i", startOrientation_)
                                        : FNFormat("%i -> %i", startOrientation_, endOrientation_);
    const std::string request = sameRequest(startStyleRequest_, endStyleRequest_)
                                    ? describe(startStyleRequest_)
                                    : FNFormat("%@ -> %@", describe(startStyleRequest_), describe(endStyleRequest_));
    return FNFormat("<%@:%p transition=%@ %@ orientation=%@ : styleRequest=%@>", "HTAppStatusBarTransitionInfo", this,
                    transitionName(transition_), zoomOther_ ? "(zoomOther) :" : ":", orientation, request);
}
