#pragma once

#include "controlcenter/HTCCButtonController.h"
#include "controlcenter/HTControlCenterSectionViewController.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class HTUIControlCenterSlider;
class KLSDisplayBrightnessTransaction;
class PWControl;
class PWVisualEffectView;

// The brightness slider's section: the slider sets the display's brightness as it moves, in one
// display transaction per drag, and follows changes made elsewhere while no finger holds it. A
// drag's start and end are usage events (the panel lifts its dimming meanwhile).
class HTCCBrightnessSectionController : public HTControlCenterSectionViewController, public HTCCButtonControllerDelegate {
public:
    ~HTCCBrightnessSectionController() override;

    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.brightness"; }
    FNSize contentSizeForOrientation(int orientation) const override;
    void noteSettingsDidUpdate(const std::shared_ptr<HTControlCenterSettings>& settings) override;
    const std::shared_ptr<HTUIControlCenterSlider>& slider() const { return slider_; }
    const std::shared_ptr<PWVisualEffectView>& vibrantDarkenLayer() const { return vibrantDarkenLayer_; }
    const std::shared_ptr<PWView>& tintingDarkenLayer() const { return tintingDarkenLayer_; }

    // PWViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // HTControlCenterObserver
    void controlCenterWillBeginTransition() override;
    // HTCCButtonControllerDelegate
    void buttonControllerPublishStatusUpdate(HTCCButtonController& controller,
                                             const std::shared_ptr<HTControlCenterStatusUpdate>& update) override;

    float _backlightLevel() const;
    void _setBacklightLevel(float level);
    bool _shouldDarkenBackground() const;
    double _yOffsetFromCenterForSlider() const;

private:
    void _sliderValueDidChange();
    void _sliderDidBeginTracking();
    void _sliderDidEndTracking();
    void _noteScreenBrightnessDidChange();
    void _updateEffects();
    void _endBrightnessTransaction();

    std::shared_ptr<HTUIControlCenterSlider> slider_;
    std::shared_ptr<PWVisualEffectView> vibrantDarkenLayer_;
    std::shared_ptr<PWView> tintingDarkenLayer_;
    std::shared_ptr<KLSDisplayBrightnessTransaction> brightnessTransaction_;
    // A drag's start was counted, so its end is counted too.
    bool trackingPosted_ = false;
    std::shared_ptr<FNNotificationObservation> brightnessObservation_;
};
