#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class HTControlCenterGrabberView;
class HTControlCenterSectionViewController;
class PWViewController;

// The panel's content: the grabber and the five sections, which of them show in the window's
// orientation, the content height they make, and the phone and tablet layouts.
class HTControlCenterContentView : public PWView, public HTControlCenterObserver {
public:
    using Section = std::shared_ptr<HTControlCenterSectionViewController>;

    explicit HTControlCenterContentView(const FNRect& frame);

    static double defaultBreadthForOrientation(int orientation);

    std::shared_ptr<PWViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<PWViewController>& controller) { viewController_ = controller; }
    const std::shared_ptr<HTControlCenterGrabberView>& grabberView() const { return grabberView_; }
    const Section& settingsSection() const { return settingsSection_; }
    void setSettingsSection(Section section) { settingsSection_ = std::move(section); }
    const Section& brightnessSection() const { return brightnessSection_; }
    void setBrightnessSection(Section section) { brightnessSection_ = std::move(section); }
    const Section& mediaControlsSection() const { return mediaControlsSection_; }
    void setMediaControlsSection(Section section) { mediaControlsSection_ = std::move(section); }
    const Section& skycastSection() const { return skycastSection_; }
    void setSkycastSection(Section section) { skycastSection_ = std::move(section); }
    const Section& quickLaunchSection() const { return quickLaunchSection_; }
    void setQuickLaunchSection(Section section) { quickLaunchSection_ = std::move(section); }

    double contentHeightForOrientation(int orientation) const;
    void updateEnabledSections();
    void updateSectionVisibilityAnimated(const Section& section, bool animated);

    // PWView
    void layoutSubviews() override;

    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;
    void controlCenterWillBeginTransition() override;
    void controlCenterDidFinishTransition() override;

private:
    std::vector<Section> _allSections() const;
    int windowOrientation() const;
    void _addSectionController(const Section& section);
    void _removeSectionController(const Section& section);
    void _layoutGrabberInBounds(const FNRect& bounds);
    void _Talyx_layoutSubviewsInBoundsOrientation(const FNRect& bounds, int orientation);
    void _Slabra_layoutSubviewsInBoundsOrientation(const FNRect& bounds, int orientation);
    void forEachObserver(void (HTControlCenterObserver::*operation)());

    std::shared_ptr<HTControlCenterGrabberView> grabberView_;
    Section settingsSection_;
    Section brightnessSection_;
    Section mediaControlsSection_;
    Section skycastSection_;
    Section quickLaunchSection_;
    std::weak_ptr<PWViewController> viewController_;
};
