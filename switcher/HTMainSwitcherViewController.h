#pragma once

#include "foundation/FNValue.h"
#include "layout/HTLayoutElementViewController.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/_PWSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTAlert;
class HTAppStatusBarSettingsAssertion;
class HTAppSwitcherSettings;
class HTAppSwitcherPageView;
class HTAppSwitcherRemoteAlertSet;
class HTAppSwitcherService;
class HTAppSwitcherServiceSet;
class HTApplication;
class HTDisplayItem;
class HTLayoutElement;
class HTMainWorkspaceTransitionRequest;
class HTRemoteAlertAdapter;
class HTWorkspaceEntity;
class HTWorkspaceTransaction;
class HTWorkspaceTransitionRequest;
class SHUIApplicationSceneDeactivationAssertion;

inline constexpr const char* HTAppSwitcherQuitAppNotification = "HTAppSwitcherQuitAppNotification";
inline constexpr const char* HTAppSwitcherQuitAppBundleIdentifierKey = "HTAppSwitcherQuitAppBundleIdentifierKey";
// Watched by other processes: an application was quit from the switcher (object: its bundle identifier).
inline constexpr const char* HTSAppSwitcherQuitAppNotification = "com.varnel.hearthservices.appswitcher.quitapp";
inline constexpr const char* HTSAppSwitcherNotificationCenterName = "com.varnel.hearthservices.appswitcher.notifications";
inline constexpr const char* HTSDisplayLayoutElementAppSwitcherIdentifier = "com.varnel.hearthservices.appswitcher";

// Holds the orientation still and forbids icon rotation for the reason, or lets both go.
void HTSwitcherSetOrientationLockedForReason(bool locked, const std::string& reason);
// The reason the orientation is held while the switcher is being presented.
inline constexpr const char* HTSwitcherPresentationOrientationLockReason = "HTOrientationLockForSwitcherPresentation";

// The app switcher of the main display, a layout element the workspace shows in the primary role
// and reuses: each appearance builds the ordered cards (the home screen, switcher services, remote
// alerts, the recent applications), hands them to a content controller of the chosen style and
// drives it through presentation and dismissal; it quits the application behind a deleted card,
// and asks the workspace to show, hide or toggle it.
class HTMainSwitcherViewController : public HTLayoutElementViewController,
                                     public HTMainAppSwitcherContentViewControllerDelegate,
                                     public _PWSettingsKeyObserver {
public:
    using Items = std::vector<std::shared_ptr<HTDisplayItem>>;
    using Validator = std::function<bool(const std::shared_ptr<HTWorkspaceTransitionRequest>&)>;
    using TransactionProvider =
        std::function<std::shared_ptr<HTWorkspaceTransaction>(const std::shared_ptr<HTMainWorkspaceTransitionRequest>&)>;

    explicit HTMainSwitcherViewController(std::shared_ptr<SHSDisplay> display);
    ~HTMainSwitcherViewController() override;

    static std::shared_ptr<HTMainSwitcherViewController> sharedInstance();

    // _PWSettingsKeyObserver: a new switcher style takes effect at the next appearance.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    // Whether the switcher is the primary element of the main display's layout (not whether it is
    // on screen yet).
    bool isVisible() const;
    bool _isShowing() const { return visible_; }
    // The scale the current style's cards want application snapshots at.
    float scaleForDownscaledSnapshotGeneration() const;
    bool canTransitionWithTranslation() const { return displayItems_.size() > 2; }
    const std::string& _contentViewControllerClass() const { return contentViewControllerClass_; }
    const std::shared_ptr<HTMainAppSwitcherContentViewControlling>& _contentViewController() const { return contentViewController_; }

    // The item returned to when dismissed, the side application beside it, the item that filled the
    // screen when the switcher was entered, and the layout then; each is passed on to the content.
    void setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) { _setReturnToDisplayItem(item); }
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    void _setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state);
    const std::shared_ptr<HTDisplayItem>& _returnToDisplayItem() const { return returnToDisplayItem_; }
    const std::shared_ptr<HTDisplayItem>& _returnToSideDisplayItem() const { return returnToSideDisplayItem_; }
    const std::shared_ptr<HTDisplayItem>& _initialDisplayItem() const { return initialDisplayItem_; }
    const std::shared_ptr<HTLayoutState>& _initialLayoutState() const { return initialLayoutState_; }
    const std::map<int, std::shared_ptr<HTLayoutElement>>& _otherReturnToElementsByRole() const { return otherReturnToElementsByRole_; }

    // Builds the cards once (nothing when they exist): the home card first, then placeholders and
    // remote alerts (latest first), then services (deck style; before the home card otherwise), the
    // item returned to when nothing else lists it, and the recents whose icons show.
    void _cacheAppList();
    void _destroyAppListCache();
    // Only while shown.
    void _rebuildAppListCache();
    void _updateBestAppSuggestion();
    const Items& _displayItems() const { return displayItems_; }

    // Forgets the item's application (a pinned side application stays for command-tab), tells
    // others it was quit, moves the return-to item home when it was the one, and ends the
    // application. Reason 1: the user deleted the card; 0: the system removed it.
    void _quitAppRepresentedByDisplayItemForReason(const std::shared_ptr<HTDisplayItem>& item, int reason);
    const std::set<std::shared_ptr<HTApplication>>& _appsHostedForTermination() const { return appsHostedForTermination_; }

    // Run by the switcher's present and dismiss animation controllers.
    void performPresentationAnimationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                        std::function<void()> completion);
    void performDismissAnimationForTransitionRequestToDisplayItemWithCompletion(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request, std::shared_ptr<HTDisplayItem> item,
        std::function<void()> completion);
    // Forwarded to the content for an interactive transition.
    void startTransitionPresentingWithRequest(bool presenting, const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void endInteractionWithCommitment(bool commit);
    void setTransitionParameters(HTSwitcherTransitionParameters parameters);
    std::shared_ptr<HTDisplayItem> nextDisplayItem();
    void endTransitionWithSuccessCompletion(bool success, std::function<void(bool)> completion);
    bool isTransitioningForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request) const
    {
        return !contentViewController_ || contentViewController_->isTransitioningForRequest(request);
    }
    // A gesture's steps and end reach the content only while it is still in the transition begun
    // for the gesture's request: a dismissal may have cut that short and be running its own.
    void setTransitionParametersForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                           HTSwitcherTransitionParameters parameters);
    void endTransitionForRequestWithSuccessCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request, bool success,
                                                      std::function<void(bool)> completion);
    std::shared_ptr<HTAppSwitcherPageView> pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);

    // Entry points that ask the workspace to show, hide or toggle the switcher; YES when the
    // workspace took the request (its validator still decides when it runs).
    bool activateSwitcherNoninteractively();
    bool dismissSwitcherNoninteractively();
    // The home button's way out from under an alert item it may not dismiss: the item stays in
    // front of what comes back.
    bool dismissSwitcherNoninteractivelyUnderAlertItem();
    bool toggleSwitcherNoninteractively();
    Validator _activateSwitcherValidatorWithEventLabelTransactionProvider(const std::string& label, TransactionProvider provider);
    // Refuses while an alert item shows unless told to leave from under it.
    Validator _dismissSwitcherValidatorWithEventLabelTransactionProvider(const std::string& label, TransactionProvider provider,
                                                                         bool underAlertItem = false);
    // Hands a carried-over activity of the voice assistant to its plug-in.
    static void _doUglyVesperActivationThingsIfNecessary(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request);
    void _configureRequestForDismissalWithEventLabel(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request,
                                                     const std::string& label);
    // Records where the switcher is entered from.
    void _setPreviousLayoutStateWithTopAlert(const std::shared_ptr<HTLayoutState>& state, const std::shared_ptr<HTAlert>& topAlert);
    static std::shared_ptr<HTDisplayItem> _displayItemFromLayoutElement(const std::shared_ptr<HTLayoutElement>& element);
    static std::shared_ptr<HTDisplayItem> _displayItemFromAlert(const std::shared_ptr<HTAlert>& alert);
    static std::shared_ptr<HTWorkspaceEntity> _entityForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);

    // HTMainAppSwitcherContentViewControllerDelegate
    void switcherContentControllerSelectedItem(HTMainAppSwitcherContentViewControlling& controller,
                                               const std::shared_ptr<HTDisplayItem>& item) override;
    void switcherContentControllerDeletedItem(HTMainAppSwitcherContentViewControlling& controller,
                                              const std::shared_ptr<HTDisplayItem>& item) override;
    bool switcherContentControllerCanDeleteItem(HTMainAppSwitcherContentViewControlling& controller,
                                                const std::shared_ptr<HTDisplayItem>& item) override;
    void switcherContentControllerActivatedBestAppSuggestion(HTMainAppSwitcherContentViewControlling& controller,
                                                             const std::shared_ptr<HTBestAppSuggestion>& suggestion) override;
    bool switcherContentControllerCanDeleteItem(const std::shared_ptr<HTDisplayItem>& item) const;

    // HTLayoutElementViewController
    void configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                  const std::shared_ptr<HTLayoutElement>& element,
                                                  const std::shared_ptr<HTLayoutState>& layoutState) override;
    bool supportsReuse() const override { return true; }
    void prepareForReuse() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void _storeItemAndTellContent(std::shared_ptr<HTDisplayItem>& field, const std::shared_ptr<HTDisplayItem>& item,
                                  void (HTMainAppSwitcherContentViewControlling::*tell)(const std::shared_ptr<HTDisplayItem>&));
    bool _isDeckStyle() const;
    void _updateContentViewControllerClassFromSettings();
    void _observeSettings();
    std::shared_ptr<HTMainAppSwitcherContentViewControlling> _newContentViewController() const;
    void _lockOrientationForSwitcher();
    void _releaseSwitcherOrientationLock();
    std::shared_ptr<HTRemoteAlertAdapter> _initialRemoteAlert() const;
    void _setInitialRemoteAlertInteractionEnabled(bool enabled);
    void _temporarilyHostAppForQuitting(const std::shared_ptr<HTApplication>& application);
    void _disableContextHostingForApp(const std::shared_ptr<HTApplication>& application);
    void _insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, std::size_t index,
                                                                 bool updateScrollPosition, std::function<void(bool)> completion);
    void _removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                   bool updateScrollPosition, int reason,
                                                                   std::function<void(bool)> completion);
    void _switcherServiceAdded(const FNValue& userInfo);
    void _switcherServiceRemoved(const FNValue& userInfo);
    void _appActivationStateDidChange(const std::shared_ptr<FNObject>& application);
    void _switcherRemoteAlertRemoved(const FNValue& userInfo);
    std::shared_ptr<HTMainSwitcherViewController> self();

    Items displayItems_;
    bool hasDisplayItems_ = false;
    std::shared_ptr<HTAppSwitcherServiceSet> switcherServices_;
    std::shared_ptr<HTAppSwitcherRemoteAlertSet> switcherRemoteAlerts_;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    std::shared_ptr<HTMainAppSwitcherContentViewControlling> contentViewController_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> returnToSideDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
    std::shared_ptr<HTLayoutState> initialLayoutState_;
    std::map<int, std::shared_ptr<HTLayoutElement>> otherReturnToElementsByRole_;
    bool visible_ = false;
    std::string contentViewControllerClass_;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    std::vector<std::shared_ptr<HTAppSwitcherService>> servicesRemovedWhileAwayFromSwitcher_;
    std::set<std::shared_ptr<HTApplication>> appsHostedForTermination_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> showStatusBarForSwitcherAssertion_;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> appSwitcherResignActiveAssertion_;
};
