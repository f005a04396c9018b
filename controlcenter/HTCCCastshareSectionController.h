#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"
#include "routepicker/MYRoutingController.h"
#include "sharelink/SFFlingerDiscoveryController.h"
#include "toolkit/PWPopoverController.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class GWTimer;
class HTCCButtonLikeSectionSplitView;
class HTCCButtonLikeSectionView;
class MYAudioVideoRoutingPopoverController;
class MYRoutingSheet;
class MYRoutingViewController;
class PWAlertController;
class PWControl;
class PWFont;

// Wireless media streaming (Skycast: where audio and video play) and file sharing (Flinger: who
// may send files here), as two button-like halves each shown while its function is available.
// The section keeps its place for a while after the panel closes with Skycast available, so the
// panel does not change shape as routes come and go; route discovery runs only while it may be
// looked at.
class HTCCCastshareSectionController : public HTControlCenterSectionViewController,
                                       public MYRoutingControllerDelegate,
                                       public PWPopoverControllerDelegate,
                                       public SFFlingerDiscoveryControllerDelegate,
                                       public SFFlingerDiscoveryAlertControllerDelegate {
public:
    static constexpr double kResetInterval = 480;
    static constexpr double kDiscoveryStopInterval = 5;

    static std::shared_ptr<HTCCCastshareSectionController> make();
    HTCCCastshareSectionController();
    ~HTCCCastshareSectionController() override;

    static std::shared_ptr<PWFont> defaultFont();
    static std::shared_ptr<PWFont> defaultFontTight();

    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.castshare"; }
    bool enabledForOrientation(int orientation) const override;
    FNSize contentSizeForOrientation(int orientation) const override;
    std::shared_ptr<HTControlCenterSectionView> makeSectionView() const override;

    bool skycastEnabled() const { return skycastEnabled_; }
    void setSkycastEnabled(bool enabled);
    bool flingerEnabled() const { return flingerEnabled_; }
    void setFlingerEnabled(bool enabled);

    const std::shared_ptr<HTCCButtonLikeSectionView>& skycastSection() const { return skycastSection_; }
    const std::shared_ptr<HTCCButtonLikeSectionView>& flingerSection() const { return flingerSection_; }
    std::shared_ptr<HTCCButtonLikeSectionSplitView> splitView();
    const std::shared_ptr<MYRoutingController>& skycastController() const { return skycastController_; }
    const std::shared_ptr<MYRoutingSheet>& skycastModalSheet() const { return skycastModalSheet_; }
    const std::shared_ptr<MYRoutingViewController>& skycastViewController() const { return skycastViewController_; }
    const std::shared_ptr<MYAudioVideoRoutingPopoverController>& skycastPopoverController() const
    {
        return skycastPopoverController_;
    }
    const std::shared_ptr<SFFlingerDiscoveryController>& flingerDiscoveryController() const { return flingerDiscoveryController_; }

    // PWViewController
    void viewDidLoad() override;
    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;
    // MYRoutingControllerDelegate
    void routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&) override;
    // PWPopoverControllerDelegate
    void popoverControllerDidDismissPopover(PWPopoverController& popover) override;
    // SFFlingerDiscoveryControllerDelegate
    void discoveryControllerSettingsDidChange(SFFlingerDiscoveryController& controller) override;
    void discoveryControllerVisibilityDidChange(SFFlingerDiscoveryController& controller) override;
    // SFFlingerDiscoveryAlertControllerDelegate
    void discoveryControllerAlertControllerDidDismiss(SFFlingerDiscoveryController&, PWAlertController&) override;

    void _skycastTapped(const std::shared_ptr<PWControl>& sender);
    void _flingerTapped(const std::shared_ptr<PWControl>& sender);
    void _skycastDoneButtonTapped() { _dismissSkycastControllerAnimated(true); }

private:
    void _prepare();
    void _showSkycastView(const std::shared_ptr<PWControl>& sender);
    void _dismissSkycastControllerAnimated(bool animated);
    void _updateForSkycastStateChange();
    void _updateSkycastControlAsEnabled(bool enabled);
    void _updateForFlingerStateChange();
    void _updateFlingerControlAsEnabled(bool enabled);
    void _updateSubsectionVisibilityAnimated(bool animated);
    void _updateLayoutForSizeCategoryChange();
    void _noteSectionEnabledStateDidChange();
    void _cancelTimers();
    void _halfAvailabilityChanged(bool enabled, bool otherHalfEnabled);

    std::shared_ptr<HTCCButtonLikeSectionView> skycastSection_;
    std::shared_ptr<HTCCButtonLikeSectionView> flingerSection_;
    std::shared_ptr<MYRoutingController> skycastController_;
    std::shared_ptr<MYRoutingSheet> skycastModalSheet_;
    std::shared_ptr<MYRoutingViewController> skycastViewController_;
    std::shared_ptr<MYAudioVideoRoutingPopoverController> skycastPopoverController_;
    std::shared_ptr<SFFlingerDiscoveryController> flingerDiscoveryController_;
    std::shared_ptr<PWAlertController> flingerAlertController_;
    bool isVisible_ = false;
    bool skycastWasPreviouslyEnabled_ = false;
    std::shared_ptr<GWTimer> resetTimer_;
    std::shared_ptr<GWTimer> skycastTimer_;
    bool skycastEnabled_ = false;
    bool flingerEnabled_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
