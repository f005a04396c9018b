#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "toolkit/PWView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GWTimer;
class HTChevronView;
class HTControlCenterStatusUpdate;

// The strip at the top of the panel: a chevron, and in its place the sections' status texts,
// queued by reason and each shown for a minimum time with cross-fades, the chevron coming back
// once they run dry. Main thread.
class HTControlCenterGrabberView : public PWView, public HTUIControlCenterControl, public HTControlCenterObserver {
public:
    explicit HTControlCenterGrabberView(const FNRect& frame);
    ~HTControlCenterGrabberView() override;
    // Made shared first: it registers itself with the controls.
    static std::shared_ptr<HTControlCenterGrabberView> make(const FNRect& frame);

    static double defaultHeightForOrientation(int orientation);
    const std::shared_ptr<HTChevronView>& chevronView() const { return chevronView_; }
    const std::shared_ptr<HTUIControlCenterLabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<HTUIControlCenterLabel>& statusLabel2() const { return statusLabel2_; }
    // 0 idle, 1 a text shows or fades, 2 it has had its time, 3 the chevron is coming back.
    int statusState() const { return statusState_; }
    std::vector<std::string> statusReasonQueue() const { return statusReasonQueue_; }
    const std::shared_ptr<HTControlCenterStatusUpdate>& activeStatus() const { return activeStatus_; }
    void presentStatusUpdate(const std::shared_ptr<HTControlCenterStatusUpdate>& update);

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

    // HTControlCenterObserver
    void controlCenterDidDismiss() override;

    // HTUIControlCenterControl
    void controlAppearanceDidChangeForState(int state) override;
    void controlConfigurationDidChangeForState(int state) override;

private:
    FNRect _grabberRect() const;
    void _rescindStatusUpdate(const std::shared_ptr<HTControlCenterStatusUpdate>& update);
    void _evaluateStatusStateForNewStatus(const std::shared_ptr<HTControlCenterStatusUpdate>& update);
    std::shared_ptr<HTControlCenterStatusUpdate> _popNextStatus();
    std::optional<std::string> _getNextStatusString();
    void _animateNextStatus();
    void _restartTimerWithIntervalHandler(double interval, std::function<void()> handler);
    void _cancelTimer();
    void _resetLabelAndChevronState();
    void _setStatusState(int state) { statusState_ = state; }

    std::shared_ptr<HTChevronView> chevronView_;
    double defaultChevronAlpha_ = 1;
    std::shared_ptr<HTUIControlCenterLabel> statusLabel_;
    std::shared_ptr<HTUIControlCenterLabel> statusLabel2_;
    int statusState_ = 0;
    std::map<std::string, std::shared_ptr<HTControlCenterStatusUpdate>> statusByReason_;
    std::vector<std::string> statusReasonQueue_;
    std::shared_ptr<HTControlCenterStatusUpdate> activeStatus_;
    std::shared_ptr<GWTimer> statusTimer_;
};
