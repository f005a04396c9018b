#pragma once

#include "foundation/FNHoldRegistry.h"
#include "layout/HTLayoutElementViewController.h"
#include "stagehand/SHSceneMonitorDelegate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class FNNotificationObservation;
class GWUIAnimationFactory;
class HTAppContainerView;
class HTAppView;
class HTApplication;
class SHScene;
class SHSceneMonitor;

// The element view controller of an application in a display's layout: bound to the
// application's scene on the display, it shows the app view the layout controller makes for the
// role, publishes the element in the display layout (an application element with its bundle
// identifier) while it is visible, follows the scene's frame, level and backgrounding, and draws
// the side switcher's grabber on a side application. Reused for later configurations of the same
// application; recycled between applications.
class HTAppContainerViewController : public HTLayoutElementViewController, public SHSceneMonitorDelegate {
public:
    using HTLayoutElementViewController::HTLayoutElementViewController;
    ~HTAppContainerViewController() override;

    const std::shared_ptr<HTApplication>& application() const { return application_; }
    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    std::shared_ptr<HTAppView> appView() const;
    int displayMode() const;
    void setDisplayModeOptionsWithAnimationFactoryCompletion(int mode, std::uint32_t options,
                                                              const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                              std::function<void()> completion);
    // Hidden while any requester holds it hidden (counted per requester).
    void setSideSwitcherGrabberHiddenForRequester(bool hidden, const void* requester);
    bool isSideSwitcherGrabberHidden() const { return !sideSwitcherHiddenRequesters_.empty(); }

    // HTLayoutElementViewController
    void configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                  const std::shared_ptr<HTLayoutElement>& element,
                                                  const std::shared_ptr<HTLayoutState>& layoutState) override;
    bool supportsReuse() const override { return true; }
    void prepareForReuse() override;
    void willBeginTransitionToVisible(bool visible) override;
    void loadView() override;
    void viewWillLayoutSubviews() override;

    // SHSceneMonitorDelegate
    void sceneMonitorSceneWasCreated(SHSceneMonitor& monitor, const std::shared_ptr<SHScene>& scene) override;
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(SHSceneMonitor& monitor,
                                                                    const std::shared_ptr<SHSSettingsDiff>& diff,
                                                                    const std::shared_ptr<SHSceneSettings>& previous) override;
    void sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
        SHSceneMonitor& monitor, const std::shared_ptr<SHSSettingsDiff>& diff,
        const std::shared_ptr<SHSceneSettings>& previous) override;
    void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        SHSceneMonitor& monitor, const std::shared_ptr<SHSSettingsDiff>& diff,
        const std::shared_ptr<FNObject>& transitionContext) override;

    std::string description() const override;

private:
    std::shared_ptr<HTAppContainerView> appContainerView();
    void _configureWithScene(const std::shared_ptr<SHScene>& scene);
    void _updateDisplayLayoutElement();
    void _updateEffectiveLayoutElementVisibility();
    void _updateSideSwitcherGrabber();
    void _dropSceneMonitor();
    void _observeDisplayLayoutTransitionEnd();
    void _reportHolds(FNHoldReport& report) const;

    std::shared_ptr<HTApplication> application_;
    std::string sceneIdentifier_;
    std::shared_ptr<SHScene> scene_;
    std::shared_ptr<SHSceneMonitor> monitor_;
    std::shared_ptr<FNNotificationObservation> layoutTransitionObservation_;
    std::shared_ptr<HTAppContainerView> containerView_;
    // Configuring publishes the element for the layout configured; the transition into that
    // layout, which follows, has nothing to add but to show it.
    bool publishedForConfiguredLayout_ = false;
    std::map<const void*, int> sideSwitcherHiddenRequesters_;
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTAppContainerViewController", [this](FNHoldReport& report) { _reportHolds(report); });
};
