/*
 * Keeps one screen's alerts in a front-first stack and reports each stage of their coming and
 * going. Alerts enter through activate and leave through deactivate or through the callbacks in
 * which an alert says it is ready; their displays live in an alert window that draws into the
 * manager's single scene. Rotation questions from an alert and from the window end in the same
 * three private helpers, with a null alert standing for the window. Instances have to come from
 * make, because the constructor alone does not run _finishCreation.
 */
#pragma once

#include "alerts/HTAlert.h"
#include "alerts/HTAlertWindow.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHSceneLayerManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTAlertManager;
class PWScreen;
class SHScene;
class SHSceneContextHostManager;

// Who watches one screen's alert stack; every operation is optional. The covered alerts of the
// activation pair are the stack without the activating alert.
class HTAlertManagerObserver {
public:
    virtual ~HTAlertManagerObserver() = default;
    // HTAlertWallpaperTunnelManager uses this call to bring back the display of an alert it had
    // hidden, so it has to arrive before the alert shows again.
    virtual void alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>&,
                                                         const std::vector<std::shared_ptr<HTAlert>>&) {}
    virtual void alertManagerDidActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>&,
                                                        const std::vector<std::shared_ptr<HTAlert>>&) {}
    virtual void alertManagerWillDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>&, bool) {}
    // HTAlertWallpaperTunnelManager ends a leaving alert's tunnel here, which covers alerts that
    // go without popping the tunnel themselves. Without this call the wallpaper would stay
    // required and other alerts would stay hidden.
    virtual void alertManagerDidDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>&, bool) {}
    virtual void alertManagerDidChangeTopAlertFromAlertToAlert(HTAlertManager&, const std::shared_ptr<HTAlert>&,
                                                               const std::shared_ptr<HTAlert>&) {}
    virtual void alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(HTAlertManager&,
                                                                                      const std::shared_ptr<HTAlert>&,
                                                                                      const std::shared_ptr<FNObject>&) {}
    virtual void alertManagerTopAlertDidChangeStatusBarVisibility(HTAlertManager&, const std::shared_ptr<HTAlert>&, bool) {}
    virtual void alertManagerTopAlertDidChangeStatusBarStyle(HTAlertManager&, const std::shared_ptr<HTAlert>&) {}
    virtual void alertManagerTopAlertDidChangeOrientationEventsEnabled(HTAlertManager&, const std::shared_ptr<HTAlert>&) {}
    virtual void alertManagerDidCreateAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) {}
    virtual void alertManagerWillTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) {}
    virtual void alertManagerDidTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) {}
    virtual void alertManagerDidRemoveAlertFromWindow(HTAlertManager&, const std::shared_ptr<HTAlert>&,
                                                      const std::shared_ptr<HTAlertWindow>&) {}
};

// What a manager asks its creator. The optional operations answer nothing when not provided.
class HTAlertManagerDelegate {
public:
    virtual ~HTAlertManagerDelegate() = default;
    // Frame and level are pure virtual, so each delegate has to answer them; the operations
    // further down may be left out.
    virtual FNRect sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const = 0;
    virtual double sceneLevelForAlerts() const = 0;
    // An empty optional means no opinion and is not the same as false: a delegate that returns
    // false has answered. Test has_value before reading the bool.
    virtual std::optional<bool> alertManagerShouldDeactivateDismissedAlert(HTAlertManager&, const std::shared_ptr<HTAlert>&)
    {
        return std::nullopt;
    }
    // There are two levels of absence here. An empty optional says the operation is not provided,
    // while a filled one may still hold a null window pointer, so a caller has to check both
    // before using the window.
    virtual std::optional<std::shared_ptr<HTAlertWindow>> alertManagerNewAlertWindowForScene(HTAlertManager&,
                                                                                            const std::shared_ptr<SHScene>&)
    {
        return std::nullopt;
    }
    // The alert is a plain pointer that may be null, since the manager's helper of the same
    // purpose is also called with null when the window asks. An override should check it before
    // reading from it.
    virtual std::optional<bool> alertManagerDefaultShouldAutorotateForAlert(const HTAlertManager&, const HTAlert*) const
    {
        return std::nullopt;
    }
    virtual std::optional<int> alertManagerDefaultInterfaceOrientationForPresentationOfAlert(const HTAlertManager&,
                                                                                             const HTAlert*) const
    {
        return std::nullopt;
    }
    virtual std::optional<PWInterfaceOrientationMask> alertManagerDefaultSupportedInterfaceOrientationsForAlert(
        const HTAlertManager&, const HTAlert*) const
    {
        return std::nullopt;
    }
};

// One screen's stack of full-screen alerts: one scene for them, an alert window made when the first
// alert needs it and torn down when the last display leaves it, and every change told to the
// observers. The scene stays in the background while nothing draws into it. Main thread.
class HTAlertManager : public FNObject,
                       public HTAlertDelegate,
                       public HTAlertWindowDelegate,
                       public SHSceneLayerManagerObserver {
public:
    // Leaves the manager without its scene and registration; make completes both.
    HTAlertManager(std::shared_ptr<PWScreen> screen, const std::shared_ptr<HTAlertManagerDelegate>& delegate);
    ~HTAlertManager() override;
    // Made, registered for tunnels and given its scene (the registration needs the manager owned).
    template <typename M, typename... Args> static std::shared_ptr<M> make(Args&&... args)
    {
        // M may be a subclass. As _finishCreation runs after the whole object is built, virtual
        // calls made from it reach M's overrides, which calls from the base constructor would not.
        auto manager = std::make_shared<M>(std::forward<Args>(args)...);
        manager->_finishCreation();
        return manager;
    }

    const std::shared_ptr<PWScreen>& screen() const { return screen_; }
    // Gives null once the creator is gone, because only a weak pointer is kept. Hold the returned
    // pointer for the length of the work rather than calling this twice.
    std::shared_ptr<HTAlertManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTAlertManagerDelegate>& delegate) { delegate_ = delegate; }
    // Returns a reference to the member, which changes when the window is torn down. A caller that
    // needs the window across such a change has to take its own copy, as isOnMainScreen does.
    const std::shared_ptr<HTAlertWindow>& alertWindow() const { return alertWindow_; }
    const std::shared_ptr<HTAlertWindow>& deferredAlertWindow() const { return deferredAlertWindow_; }
    const std::shared_ptr<SHScene>& alertScene() const { return alertServerScene_; }
    std::shared_ptr<SHSceneContextHostManager> contextHostManager() const;
    // Whether the scene's client settings carry the full-screen occlusion (the top alert occludes).
    bool alertSceneCarriesOcclusions() const;

    // Index 0 is the top of the stack, so this is the alert in front, or null when nothing is
    // stacked.
    std::shared_ptr<HTAlert> activeAlert() const { return alerts_.empty() ? nullptr : alerts_.front(); }
    // Returns a copy, so a caller can activate or deactivate alerts while it walks the list
    // without invalidating its iterators.
    std::vector<std::shared_ptr<HTAlert>> allAlerts() const { return alerts_; }
    bool containsAlert(const std::shared_ptr<HTAlert>& alert) const;
    std::vector<std::shared_ptr<HTAlert>> stackedAlertsIncludingActiveAlert(bool includeActive) const;
    bool hasStackedAlerts() const { return !stackedAlertsIncludingActiveAlert(false).empty(); }

    void activate(const std::shared_ptr<HTAlert>& alert);
    virtual bool deactivate(const std::shared_ptr<HTAlert>& alert);
    void deactivateAll();
    // The manager's owner has ended: every alert still stacked or waiting to leave the window lets
    // go of the manager (delegate and manager), which holds them no more, so neither keeps the
    // other. Returns the alerts let go, for the owner to free at a point of its choosing.
    std::vector<std::shared_ptr<HTAlert>> releaseAlertsForEndedOwner();
    void setAlertsShouldDeactivateAfterLaunch();
    void deactivateAlertsAfterLaunch();
    // Belongs with applicationFinishedAnimatingBeneathAlert: this one makes the window non-opaque
    // while the application animates, and the other resets the opacity afterwards. A caller of the
    // first should make sure the second follows.
    void applicationWillAnimateActivation() { _makeAlertWindowOpaque(false); }
    void applicationFinishedAnimatingBeneathAlert() { _resetAlertWindowOpacity(); }

    void addObserver(const std::shared_ptr<HTAlertManagerObserver>& observer);
    void removeObserver(const std::shared_ptr<HTAlertManagerObserver>& observer);

    // HTAlertDelegate
    void alertRequestsBackgroundStyleChangeWithAnimationFactory(HTAlert& alert, const std::shared_ptr<FNObject>& factory) override;
    void alertDidChangeStatusBarVisibility(HTAlert& alert, bool visible) override;
    void alertDidChangeStatusBarStyle(HTAlert& alert) override;
    void alertDidChangeOrientationEventsEnabled(HTAlert& alert) override;
    void alertDidChangeOccluding(HTAlert& alert) override;
    // Goes on to a virtual hook that does nothing in this class, so a subclass can react to a
    // dismissal without replacing the delegate method.
    void alertWillDismiss(HTAlert& alert) override { _noteAlertWillDismiss(alert); }
    void alertIsReadyToBeDeactivated(HTAlert& alert) override;
    void alertIsReadyToBeRemovedFromView(HTAlert& alert) override;
    void alertWantsToForceWallpaperTunnelUpdate(HTAlert& alert) override;
    // An alert asks for itself, so the helper receives a real address here; the window's versions
    // of these three questions pass null.
    bool defaultShouldAutorotateForAlert(const HTAlert& alert) const override { return defaultShouldAutorotate(&alert); }
    int defaultInterfaceOrientationForPresentationOfAlert(const HTAlert& alert) const override
    {
        return defaultPresentationOrientation(&alert);
    }
    PWInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlert(const HTAlert& alert) const override
    {
        return defaultSupportedOrientations(&alert);
    }

    // SHSceneLayerManagerObserver
    void sceneLayerManagerWillStartTrackingLayers(SHSceneLayerManager&) override { _setAlertSceneBackgrounded(false); }
    // Starting to track layers brings the scene forward without conditions, but stopping is not
    // symmetric.
    void sceneLayerManagerDidStopTrackingLayers(SHSceneLayerManager&) override
    {
        // Layers can go while alerts are still stacked, and the scene then has to stay in the
        // foreground for them. With one alert left this does nothing; with none, the scene goes to
        // the background.
        if (alerts_.empty())
            _setAlertSceneBackgrounded(true);
    }

    // HTAlertWindowDelegate
    bool defaultShouldAutorotateForAlertWindow(const HTAlertWindow&) const override { return defaultShouldAutorotate(nullptr); }
    // The window asks on behalf of no particular alert, hence the null.
    int defaultInterfaceOrientationForPresentationOfAlertWindow(const HTAlertWindow&) const override
    {
        return defaultPresentationOrientation(nullptr);
    }
    PWInterfaceOrientationMask defaultSupportedInterfaceOrientationsForAlertWindow(const HTAlertWindow&) const override
    {
        return defaultSupportedOrientations(nullptr);
    }

    std::string description() const override;
    std::string descriptionWithMultilinePrefix(const std::string& prefix) const;

protected:
    virtual void _noteWillDisplayAlert(const std::shared_ptr<HTAlert>& alert);
    // A subclass returns false here to hold back autorotation; the base puts no limit on it.
    virtual bool _canAutorotate() const { return true; }
    virtual void _noteAlertWillDismiss(HTAlert&) {}
    // Tells the alert that its display has gone. An override that does not call the base has to
    // make this call itself, or the alert is not told from here. The index is optional because the
    // alert may have left the stack by then.
    virtual void _noteFinishedWithAlertAtIndex(const std::shared_ptr<HTAlert>& alert, std::optional<std::size_t>)
    {
        alert->displayDidDisappear();
    }
    virtual void _deactivate(const std::shared_ptr<HTAlert>& alert);
    std::size_t _alertCount() const { return alerts_.size(); }
    // Checks the index first, so with two alerts index 2 gives null instead of reading past the
    // end.
    std::shared_ptr<HTAlert> _alertAtIndex(std::size_t index) const { return index < alerts_.size() ? alerts_[index] : nullptr; }
    template <typename Call> void forEachObserver(const Call& call);

private:
    // Called by make once a shared pointer owns the manager; it must not be moved into the
    // constructor, where no owner exists yet.
    void _finishCreation();
    void _setAlertSceneBackgrounded(bool backgrounded);
    void _activate(const std::shared_ptr<HTAlert>& alert);
    void _createAlertWindowIfNecessaryForAlert(const std::shared_ptr<HTAlert>& alert);
    void _removeFromViewOldAlertIndex(const std::shared_ptr<HTAlert>& alert, std::optional<std::size_t> index);
    void _resetAlertWindowOpacity();
    void _makeAlertWindowOpaque(bool opaque);
    std::optional<std::size_t> indexOfAlert(const std::shared_ptr<HTAlert>& alert) const;
    // Alerts call back with a plain reference, while the stack and the observers work with shared
    // pointers; this bridges the two.
    std::shared_ptr<HTAlert> sharedAlert(HTAlert& alert) const;
    std::vector<std::shared_ptr<HTAlert>> alertsWithout(const std::shared_ptr<HTAlert>& alert) const;
    // In this helper and the two after it, a null alert means that the window is asking.
    bool defaultShouldAutorotate(const HTAlert* alert) const;
    int defaultPresentationOrientation(const HTAlert* alert) const;
    PWInterfaceOrientationMask defaultSupportedOrientations(const HTAlert* alert) const;

    // Fixed at construction: a manager stays with one screen for its whole life.
    const std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<SHScene> alertServerScene_;
    std::shared_ptr<HTAlertWindow> alertWindow_;
    std::shared_ptr<HTAlertWindow> deferredAlertWindow_;
    // Front is the active alert: in {B, A}, B is on top and A is covered. The strong pointers keep
    // stacked alerts alive, so code that inserts or erases has to preserve this order.
    std::vector<std::shared_ptr<HTAlert>> alerts_;
    FNWeakCollection<HTAlertManagerObserver> observers_;
    // Strong references to alerts that still wait to leave the window, so such an alert lives on
    // even if nothing else holds it. releaseAlertsForEndedOwner has to empty this list as well as
    // the stack.
    std::vector<std::shared_ptr<HTAlert>> removalPendingAlerts_;
    bool deactivatingAllAlerts_ = false;
    // Weak, so a creator that owns the manager is not kept alive by it in turn.
    std::weak_ptr<HTAlertManagerDelegate> delegate_;
};
