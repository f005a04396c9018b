#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class PWStatusBarStyleRequest;

// How the status bar behaves during an application zoom: the style request and interface
// orientation at the start and at the end, the transition kind (0 none, 1 fade-in, 2 fade-out,
// 3 persist, 4 slide), and whether the other application's bar is the one that zooms.
class HTAppStatusBarTransitionInfo : public FNObject {
public:
    const std::shared_ptr<PWStatusBarStyleRequest>& startStyleRequest() const { return startStyleRequest_; }
    void setStartStyleRequest(std::shared_ptr<PWStatusBarStyleRequest> request) { startStyleRequest_ = std::move(request); }
    int startOrientation() const { return startOrientation_; }
    void setStartOrientation(int orientation) { startOrientation_ = orientation; }
    const std::shared_ptr<PWStatusBarStyleRequest>& endStyleRequest() const { return endStyleRequest_; }
    void setEndStyleRequest(std::shared_ptr<PWStatusBarStyleRequest> request) { endStyleRequest_ = std::move(request); }
    int endOrientation() const { return endOrientation_; }
    void setEndOrientation(int orientation) { endOrientation_ = orientation; }
    int transition() const { return transition_; }
    void setTransition(int transition) { transition_ = transition; }
    bool zoomOther() const { return zoomOther_; }
    void setZoomOther(bool flag) { zoomOther_ = flag; }

    std::string description() const override;

private:
    std::shared_ptr<PWStatusBarStyleRequest> startStyleRequest_;
    int startOrientation_ = 0;
    std::shared_ptr<PWStatusBarStyleRequest> endStyleRequest_;
    int endOrientation_ = 0;
    int transition_ = 0;
    bool zoomOther_ = false;
};
