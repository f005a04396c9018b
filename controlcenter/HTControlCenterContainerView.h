#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "toolkit/PWView.h"

#include <memory>

class HTChevronView;
class HTControlCenterContentContainerView;
class HTControlCenterSettings;
class PWColor;

// The content view controller's view: turns the reveal fraction (0 closed, 1 open, at most 1.5)
// into geometry, with a sliding container rising from the bottom edge and a dimming view over
// what lies above it; the panel's chevron follows a chevron the user drags elsewhere.
class HTControlCenterContainerView : public PWView, public HTControlCenterObserver {
public:
    explicit HTControlCenterContainerView(const FNRect& frame);
    // Made shared first: its subviews go in then.
    static std::shared_ptr<HTControlCenterContainerView> make(const FNRect& frame);

    const std::shared_ptr<PWView>& darkeningView() const { return darkeningView_; }
    const std::shared_ptr<PWView>& dynamicsContainerView() const { return dynamicsContainerView_; }
    const std::shared_ptr<HTControlCenterContentContainerView>& contentContainerView() const
    {
        return contentContainerView_;
    }
    double revealPercentage() const { return revealPercentage_; }
    void setRevealPercentage(double reveal);
    void setContentHeight(double height);
    void trackChevronView(const std::shared_ptr<HTChevronView>& chevron) { chevronToTrack_ = chevron; }
    bool isAnimatingDynamically() const { return animatingDynamically_; }
    void setAnimatingDynamically(bool animating) { animatingDynamically_ = animating; }
    bool isAdjustingBrightness() const { return adjustingBrightness_; }
    void setAdjustingBrightness(bool adjusting);
    void updateBackgroundSettings(const std::shared_ptr<HTControlCenterSettings>& settings);
    // Freezes the panel where it shows now.
    void abortAnimatedTransition();
    // The dimming colour for the reveal as it stands.
    std::shared_ptr<PWColor> _currentBGColor();

    // PWView
    void layoutSubviews() override;

    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;
    void controlCenterWillBeginTransition() override;
    void controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration) override;
    void controlCenterDidFinishTransition() override;

private:
    void _updateContentFrame();
    void _updateDarkeningFrame();
    std::shared_ptr<HTChevronView> panelChevron() const;

    std::shared_ptr<PWView> darkeningView_;
    double revealPercentage_ = 0;
    std::weak_ptr<HTChevronView> chevronToTrack_;
    bool useMaxDarkness_ = false;
    bool animatingDynamically_ = false;
    bool adjustingBrightness_ = false;
    std::shared_ptr<PWView> dynamicsContainerView_;
    std::shared_ptr<HTControlCenterContentContainerView> contentContainerView_;
};
