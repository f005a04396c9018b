#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

#include <functional>
#include <memory>

class HTAutoPiPWorkspaceTransaction;
class HTWorkspaceEntity;

// The usual launch: from what the display shows to the request's applications (or the home
// screen). It chooses the animation for the change (zoom up from an icon, zoom down to one, a
// swap between applications, the layout's own animation, the boot or switcher transitions),
// tells the applications that their activation and deactivation animate and when that ended, and
// lets a leaving video application float in picture in picture before, during or after it.
class HTAppToAppWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    explicit HTAppToAppWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTAppToAppWorkspaceTransaction() override;

    const std::shared_ptr<HTAutoPiPWorkspaceTransaction>& autoPiPTransaction() const { return autoPiPTransaction_; }
    // 0 before the animation, 1 during it, 2 after it.
    unsigned autoPIPTransitionOrder() const { return autoPIPTransitionOrder_; }
    bool animatedActivation() const { return animatedActivation_; }
    bool animatedDeactivation() const { return animatedDeactivation_; }
    bool deactivatingAppFromAppToAppGesture() const { return deactivatingAppFromAppToAppGesture_; }
    bool appQuitFromSwitcher() const { return appQuitFromSwitcher_; }
    bool performingDosidoWithPinnedSideSwitcherVisible() const { return performingDosidoWithPinnedSideSwitcherVisible_; }

    bool shouldPerformToAppStateCleanupOnCompletion() const override { return false; }
    bool shouldRestoreHearthContentOnCleanup() const override;
    bool shouldAnimateOrientationChangeOnCompletion() const override { return !deactivatingAppFromAppToAppGesture_; }

    std::string debugDescription() const override;

protected:
    bool _canBeInterrupted() const override;
    void _didComplete() override;
    // Video that could not float leaves the transition to go on.
    bool _shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const override;

    std::shared_ptr<HTUIAnimationController> _setupAnimation() override;
    std::uint32_t _serialOverlayPreDismissalOptions() const override;
    bool _hasPreAnimationTasks() const override;
    void _performPreAnimationTasksWithCompletion(std::function<void()> completion) override;
    bool _hasPostAnimationTasks() const override;
    void _performPostAnimationTasksWithCompletion(std::function<void()> completion) override;
    void _beginTransition() override;
    void _synchronizeWithSceneUpdates() override;
    void _animationWillBegin(bool willAnimate) override;
    void _animationDidFinish() override;
    void _animationDidRevealApplication() override;
    void _handleApplicationDidNotChange(const std::shared_ptr<HTWorkspaceApplication>& application) override;
    void _handleApplicationUpdateScenesTransactionFailed(const std::shared_ptr<HTApplicationSceneUpdateTransaction>& transaction) override;

    // The choice by the from- and to-applications.
    std::shared_ptr<HTUIAnimationController> _setupAnimationFromTo(const Applications& from, const Applications& to);
    bool _fromAppWantsLiveContentForDosido() const;
    void _cleanUpAfterAnimation();

private:
    bool hasEntityToPiP() const;
    void _adjustSuspensionDelayAndOrientationForLeavingApplication(const std::shared_ptr<HTWorkspaceApplication>& fromApp);
    void _closeFoldersNotShowingApplication(const std::shared_ptr<HTWorkspaceApplication>& fromApp);
    bool _openFolderShowsIconOfEntity(const std::shared_ptr<HTWorkspaceEntity>& primary,
                                      const std::shared_ptr<HTWorkspaceApplication>& toApp) const;
    std::shared_ptr<HTUIAnimationController> _dismissSwitcherAnimationController();

    std::shared_ptr<HTAutoPiPWorkspaceTransaction> autoPiPTransaction_;
    unsigned autoPIPTransitionOrder_ = 0;
    // Called when a picture-in-picture start that runs during the animation has ended.
    std::function<void()> pipDuringSwitchTransitionCompletion_;
    bool pipDuringSwitchTransitionRunning_ = false;
    bool animatedActivation_ = false;
    bool animatedDeactivation_ = false;
    bool deactivatingAppFromAppToAppGesture_ = false;
    bool appQuitFromSwitcher_ = false;
    bool performingDosidoWithPinnedSideSwitcherVisible_ = false;
};
