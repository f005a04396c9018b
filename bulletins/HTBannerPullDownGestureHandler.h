#pragma once

#include "bulletins/HTBannerGestureHandler.h"

#include <memory>

class _PWDynamicValueAnimation;

// Pulls a banner down to show what it holds below, or pushes it up and away: it follows the
// finger, and on release a value animation carries the banner to fully pulled down or off the
// top, where it is dismissed. Holds the bulletin window busy ("BannerPan") from the first event
// until the release has come to rest or the handler is invalidated. Main thread only.
class HTBannerPullDownGestureHandler : public HTBannerGestureHandler {
public:
    static constexpr const char* kBusyReason = "BannerPan";
    // Released pushed down but moving up faster than this, the banner goes.
    static constexpr double kHideVelocity = -100;

    using HTBannerGestureHandler::HTBannerGestureHandler;
    ~HTBannerPullDownGestureHandler() override;

    // HTBannerGestureHandler
    bool handleGestureTypeStateLocationDisplacementVelocity(int type, int state, FNPoint location, double displacement,
                                                            double velocity) override;
    void invalidate() override;

    bool isAnimating() const { return animation_ != nullptr; }
    // Where a release goes: fully pulled down when showing, off the top when not.
    double _finalDisplacementForShow(bool show) const;

private:
    double pullDownDistance() const;
    static bool _shouldFinishWithLocationVelocity(FNPoint location, double velocity);
    void _updateWithDisplacementVelocity(double displacement, double velocity);
    void _finishGestureWithDisplacementVelocity(double displacement, double velocity);
    std::shared_ptr<_PWDynamicValueAnimation> _newAnimationForShowWithDisplacementVelocity(bool show, double displacement,
                                                                                          double velocity) const;
    void _animationCompletedForShow(bool show);
    void _stopAnimating();
    void _setBusy(bool busy);

    bool startedPulledDown_ = false;
    bool pulledDown_ = false;
    bool invalidated_ = false;
    bool completed_ = false;
    bool busy_ = false;
    std::shared_ptr<_PWDynamicValueAnimation> animation_;
};
