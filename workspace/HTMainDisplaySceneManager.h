#pragma once

#include "workspace/HTSceneManager.h"

#include "foundation/FNGeometry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNValue;
class GWAnimationSettings;
class HTMosaicSettings;
class HTApplication;
class HTSideAppState;
class HTSAppLink;
class HTWorkspaceApplication;
class HTWorkspaceDefaults;
class PWSystemNavigationAction;
class SHSceneClientSettings;
class SHSceneSettings;

// Who a way back leads to when it leads to system search, and the shell's own identifier.
inline constexpr const char* HTBreadcrumbLumenPlaceholderIdentifier = "com.varnel.hearth.lumen-placeholder";
inline constexpr const char* HTBreadcrumbHearthIdentifier = "com.varnel.hearth";

// What covers an edge of the main display, each reporting the insets it covers.
using HTWindowOverlayInsetsSource = int;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourceHomeScreen = 1;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourcePrimaryApplication = 2;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourceSideApplication = 3;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourceSearch = 4;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourceControlCenter = 5;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourceKeyboard = 6;
inline constexpr HTWindowOverlayInsetsSource HTWindowOverlayInsetsSourceBanner = 7;

// The main display's scene manager: on top of the base it remembers the user's side-application
// state across transitions and runs, in the workspace defaults, turns what applications publish in
// their client settings into their state settings and data-store defaults, keeps the scenes of
// daemons and plug-ins at the level they ask for, and keeps floating video clear of what covers
// the display's edges (dock, keyboard, banners and the rest report their insets here).
class HTMainDisplaySceneManager : public HTSceneManager {
public:
    // Reads the remembered state from the defaults (the shell's own when none are given); a
    // stored value that is not a side-application state is logged and ignored.
    explicit HTMainDisplaySceneManager(std::shared_ptr<HTWorkspaceDefaults> defaults = nullptr);
    explicit HTMainDisplaySceneManager(std::shared_ptr<SHSDisplay> display,
                                       std::shared_ptr<HTWorkspaceDefaults> defaults = nullptr);
    ~HTMainDisplaySceneManager() override;
    std::shared_ptr<HTSceneLayoutViewController> _newLayoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display) override;

    // The main display's manager, as the scene-manager coordinator keeps it.
    static std::shared_ptr<HTMainDisplaySceneManager> sharedInstance();

    // The remembered state; one naming an application that cannot be shown in the side role
    // reads as the initial state.
    std::shared_ptr<HTSideAppState> sideAppState();
    // Keeps a copy and writes it to the defaults when it differs from the remembered one.
    void setSideAppState(const std::shared_ptr<HTSideAppState>& state);

    // HTSceneManager
    int _hostingPolicyForScene(const std::shared_ptr<SHScene>& scene) override;
    // A tap on a foreground application's double-height bar returns to what owns that bar.
    bool _handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene) override;
    void _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHScene>& scene, const std::vector<std::string>& diff,
        const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext) override;

    // Brings a daemon's or plug-in's scene to the level its client asks for, within 0 ... SHSSceneLevelMaximum.
    void _updateLevelForSceneTransitionContext(const std::shared_ptr<SHScene>& scene,
                                               const std::shared_ptr<FNObject>& transitionContext);

    // Kept per source (only once the system has booted, and only where video floats); the
    // floating video's margin follows at once, animated only while it shows.
    void applyWindowOverlayInsetsFromSourceDuration(const FNEdgeInsets& insets, HTWindowOverlayInsetsSource source,
                                                    double duration);
    std::optional<FNEdgeInsets> windowOverlayInsetsForSource(HTWindowOverlayInsetsSource source) const;
    void _updatePictureInPictureOverlayInsetsWithDuration(double duration);

    // Scenes shown outside the layout turn with the device: a device orientation of 1 to 4 that
    // differs from the one they follow asks the workspace to rotate them; requests queued behind
    // a busy workspace run once, with the latest orientation.
    void _deviceOrientationChanged(int orientation);
    void _updateExternalForegroundApplicationScenesToInterfaceOrientationForce(int orientation, bool force);
    int validInterfaceOrientation() const { return validInterfaceOrientation_; }
    bool _animateGeometryChangesForExternalForegroundApplicationScenes() const;
    std::shared_ptr<GWAnimationSettings> _rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationMosaicSettings(
        int from, int to, const std::shared_ptr<HTMosaicSettings>& settings) const;
    // An application turned its own scene: the status bar, the shell and the scenes outside the
    // layout follow, and the scene's settings take the orientation.
    void _applicationInitiatedChangeFromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
        const std::shared_ptr<HTApplication>& application, int from, int to, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSceneSettings>& sceneSettings, const std::shared_ptr<FNObject>& transitionContext);

    // An application brought up from another, by a link, a banner, search or another process, is
    // handed a way back (and, opened by an app link, a way on to the browser); the latest one is
    // kept, and its answer reactivates the application left, search, or the link's handler.
    std::vector<std::shared_ptr<PWAction>> additionalActionsForApplicationWithTransitionContext(
        const std::shared_ptr<HTApplication>& application,
        const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context) override;
    const std::shared_ptr<PWSystemNavigationAction>& currentBreadcrumbNavigationAction() const { return currentBreadcrumb_; }
    void setCurrentBreadcrumbNavigationAction(std::shared_ptr<PWSystemNavigationAction> action)
    {
        currentBreadcrumb_ = std::move(action);
    }
    bool _shouldBreadcrumbApplicationWithTransitionContext(const HTWorkspaceApplication& entity,
                                                           HTWorkspaceApplicationTransitionContext& context) const;
    std::string _breadcrumbBundleIdForApplicationWithTransitionContext(const HTWorkspaceApplication& entity,
                                                                       const HTWorkspaceApplicationTransitionContext& context) const;
    void _presentLumenFromEdgeFromBreadcrumb(int edge, bool fromBreadcrumb);
    void _activateBreadcrumbApplication(const std::shared_ptr<HTApplication>& application);
    // The escape from an app link: the link's application comes up with the way back as its
    // source, back in the side role when that is where it was.
    void _activateAppLinkWithAppLinkStatePreviousSideApplicationPreviousBreadcrumb(const std::shared_ptr<HTSAppLink>& link,
                                                                                   const FNValue& state,
                                                                                   const std::optional<std::string>& previousSide,
                                                                                   const std::string& previousBreadcrumb);

private:
    bool _isActivatingPinnedBreadcrumbAppWithTransitionContext(const HTWorkspaceApplication& entity,
                                                               HTWorkspaceApplicationTransitionContext& context) const;
    std::shared_ptr<PWSystemNavigationAction> _breadcrumbNavigationActionForApplicationWithTransitionContext(
        const std::shared_ptr<HTWorkspaceApplication>& entity,
        const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context);
    void observeOverlayReports();
    void _adjustPIPInsetsForKeyboardFrameChangeNotification(const FNValue& userInfo);
    void _bulletinWillPresentOrDismiss(const FNValue& userInfo, bool present);
    void _appKilledInAppSwitcher(const FNValue& userInfo);
    void applicationDidUpdateClientSettingKey(const std::string& key, const std::shared_ptr<SHScene>& scene,
                                              const std::string& bundleIdentifier, const std::shared_ptr<HTApplication>& app);

    std::shared_ptr<HTWorkspaceDefaults> defaults_;
    std::shared_ptr<HTSideAppState> sideAppState_;
    std::shared_ptr<FNNotificationObservation> appSwitcherQuitObservation_;
    // Only where video floats.
    std::optional<std::map<HTWindowOverlayInsetsSource, FNEdgeInsets>> windowOverlayInsetsForSource_;
    std::vector<std::shared_ptr<FNNotificationObservation>> overlayObservations_;
    std::shared_ptr<FNNotificationObservation> deviceOrientationObservation_;
    std::shared_ptr<FNNotificationObservation> passcodeLockObservation_;
    std::shared_ptr<PWSystemNavigationAction> currentBreadcrumb_;
    int validInterfaceOrientation_ = 0;
    unsigned validInterfaceOrientationChangeCount_ = 0;
    unsigned processedValidInterfaceOrientationChangeCount_ = 0;
};
