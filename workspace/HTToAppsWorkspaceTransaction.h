#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "stagehand/SHApplicationUpdateScenesTransactionObserver.h"
#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTMainWorkspaceTransaction.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class HTApplicationSceneUpdateTransaction;
class HTMainScreenApplicationSceneTransactionObserver;
class HTUIAnimationController;
class HTWorkspaceApplication;
class HTWorkspaceApplicationTransitionContext;
class SHUIApplicationSceneDeactivationAssertion;

// Posted with the application as object when a transition brings it to the front, before and after.
inline constexpr const char* HTAppWillBecomeForeground = "HTAppWillBecomeForeground";
inline constexpr const char* HTAppDidBecomeForeground = "HTAppDidBecomeForeground";
// Posted with the transaction as object when a transition to the home screen has completed.
inline constexpr const char* HTHomescreenIconsDidAppearNotification = "HTHomescreenIconsDidAppearNotification";

// The base of the main-display transactions that end with applications in front, or the home
// screen when there are none. It owns one layout transaction (its delegate, synchronization
// delegate and observer) that updates the applications' scenes in one synchronized commit; in
// that commit it runs the animation its subclass chooses, holds the applications' scenes
// inactive meanwhile, tells the requester how the activation went (once), tidies the home screen
// and switchers, tells its followers on other displays when to commit, and answers failed scene
// updates with one retry after a voluntary exit or with the contingency layout.
class HTToAppsWorkspaceTransaction : public HTMainWorkspaceTransaction,
                                     public SHApplicationUpdateScenesTransactionObserver,
                                     public HTSceneLayoutWorkspaceTransactionDelegate,
                                     public SHSynchronizedTransactionDelegate,
                                     public HTUIAnimationControllerObserver {
public:
    using Applications = std::vector<std::shared_ptr<HTWorkspaceApplication>>;
    using Block = std::function<void(const std::shared_ptr<HTWorkspaceApplication>& application, bool& stop)>;

    explicit HTToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTToAppsWorkspaceTransaction() override;

    const std::shared_ptr<HTSceneLayoutWorkspaceTransaction>& layoutTransaction() const { return layoutTransaction_; }
    const std::shared_ptr<HTUIAnimationController>& animationController() const { return animationController_; }
    Applications toApplications() const { return activatingApplications(); }
    Applications activatingApplications() const;
    Applications deactivatingApplications() const;
    // The leaving applications and the context's previous ones, one per bundle identifier; kept
    // until the layout transition ends.
    Applications fromApplications();
    bool isGoingToLauncher() const { return activatingApplications().empty(); }
    bool isFromMainSwitcher() const;
    bool isGoingToMainSwitcher() const;
    bool isFromSideSwitcher() const;
    bool toAndFromAppsDiffer() const { return toAndFromApplicationsDiffer_; }
    void enumerateToApplicationsWithBlock(const Block& block) const;
    void enumerateDeactivatingApplicationsWithBlock(const Block& block) const;

    // Starts the layout transaction; subclasses call it from their _begin.
    void activateApplications();
    // A synchronized follower commits together with the main display.
    void addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction) override;
    void performToAppStateCleanup();

    virtual bool shouldPerformToAppStateCleanupOnCompletion() const { return true; }
    virtual bool shouldRestoreHearthContentOnCleanup() const { return isGoingToLauncher(); }
    virtual bool shouldAnimateOrientationChangeOnCompletion() const { return true; }

    // GWWatchdogProvider
    double watchdogTimeout() override { return 30.0; }
    bool shouldWatchdog(std::string* reason) override;

    // HTSceneLayoutWorkspaceTransactionDelegate
    void transactionWillBeginLayoutTransition(const HTSceneLayoutWorkspaceTransactionDelegate::Transaction& transaction) override;
    void transactionPerformTransitionWithCompletion(const HTSceneLayoutWorkspaceTransactionDelegate::Transaction& transaction,
                                                    std::function<void()> completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(const HTSceneLayoutWorkspaceTransactionDelegate::Transaction& transaction,
                                                           Continuation continuation) override;
    bool transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
        const HTSceneLayoutWorkspaceTransactionDelegate::Transaction& transaction) override;

    // SHApplicationUpdateScenesTransactionObserver, of the layout transaction.
    void transactionWillCommitSceneUpdate(const SHApplicationUpdateScenesTransactionObserver::Transaction& transaction,
                                          const std::shared_ptr<SHScene>& scene) override;
    void transactionDidCommitSceneUpdate(const SHApplicationUpdateScenesTransactionObserver::Transaction& transaction,
                                         const std::shared_ptr<SHScene>& scene, bool success) override;

    // SHSynchronizedTransactionDelegate, of the layout transaction.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction) override;
    void synchronizedTransactionDidCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>& transaction,
                                                                 const Transactions& transactions) override;

    // HTUIAnimationControllerObserver
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller,
                                               bool willAnimate) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;
    void animationControllerDidRevealApplication(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    // Always: a launch that hangs must not hold the display for good.
    bool _canBeInterrupted() const override { return true; }
    void _willBegin() override;
    void _begin() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    void _didComplete() override;
    void _didInterruptWithReason(const std::string& reason) override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

    // Runs before the applications are brought up; the alert transitions take their alert away here.
    virtual void _willActivateApplications() {}
    // Hooks of the subclasses, with the base's neutral answers.
    virtual std::shared_ptr<HTUIAnimationController> _setupAnimation() { return nullptr; }
    virtual std::uint32_t _serialOverlayPreDismissalOptions() const { return ~std::uint32_t(0); }
    virtual bool _hasPreAnimationTasks() const { return false; }
    virtual void _performPreAnimationTasksWithCompletion(std::function<void()> completion) { (void)completion; }
    virtual bool _hasPostAnimationTasks() const { return false; }
    virtual void _performPostAnimationTasksWithCompletion(std::function<void()> completion) { (void)completion; }
    virtual void _beginTransition() {}
    virtual void _endTransition() {}
    virtual void _synchronizeWithSceneUpdates() {}
    virtual void _animationWillBegin(bool willAnimate) { (void)willAnimate; }
    virtual void _animationDidFinish() {}
    virtual void _animationDidRevealApplication() {}
    virtual void _handleApplicationDidNotChange(const std::shared_ptr<HTWorkspaceApplication>& application);
    virtual void _handleApplicationUpdateScenesTransactionFailed(const std::shared_ptr<HTApplicationSceneUpdateTransaction>& transaction)
    {
        (void)transaction;
    }
    virtual bool _shouldUpdateUnderLockStateForForegroundScenes() const { return true; }
    // An application opened from the lock screen's bottom corner keeps its scenes' lock state.
    bool _anyToApplicationIsFromLockScreenBottomCorner() const;
    virtual void _acquireResignActiveAssertion();
    void _relinquishResignActiveAssertion();
    // Stops observing the chosen animation and lets it go.
    virtual void _clearAnimation();

    HTWorkspaceApplicationTransitionContext& _transitionContext() const;
    std::set<std::shared_ptr<SHScene>> _scenesToBackground() const;
    void _fireAndClearResultBlockIfNecessaryForFailure(bool failure);
    bool isGestureInitiated() const { return gestureInitiated_; }

private:
    std::shared_ptr<HTToAppsWorkspaceTransaction> self()
    {
        return std::static_pointer_cast<HTToAppsWorkspaceTransaction>(shared_from_this());
    }
    std::vector<std::shared_ptr<HTMainScreenApplicationSceneTransactionObserver>> _sceneTransactionObserverChildren() const;
    void _kickOffAnimation();
    void _checkForAnimationCompletion();
    void _noteAnimationFinished();
    void _callTransitionCompletion();
    void _cancelTouchesIfNeeded(bool onAllDisplays);

    std::shared_ptr<HTSceneLayoutWorkspaceTransaction> layoutTransaction_;
    // The request's context as it came: a follow-up transition replaces the request's, but the
    // requester's result handler stays with this one.
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> resultContext_;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<HTUIAnimationController> animationController_;
    std::function<void()> transitionCompletion_;
    std::optional<Applications> fromApplications_;
    bool underLockScreenInForeground_ = false;
    bool gestureInitiated_ = false;
    unsigned preactivationForegroundRunningApplicationCount_ = 0;
    bool toAndFromApplicationsDiffer_ = false;
    bool retriedAfterVoluntaryExit_ = false;
    bool delegatesInstalled_ = false;
};
