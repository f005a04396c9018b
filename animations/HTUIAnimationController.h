#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "animations/HTUIAnimationControllerTransitionContextProvider.h"
#include "animations/HTUIAnimationStepping.h"
#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "groundwork/GWTransaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct HTSignificantAnimations;

class GWAnimationSettings;
class HTAnimationStepper;
class HTApplication;
class HTWaitForAppActivationTransaction;
class HTWorkspaceApplication;
class PWView;
class PWWindow;

enum HTUIAnimationState : std::int32_t {
    HTUIAnimationStateNone = 0,
    HTUIAnimationStateWaiting = 1,
    HTUIAnimationStateRunning = 2,
    HTUIAnimationStateFinished = 3,
    HTUIAnimationStateCleanedUp = 4,
};

// "none", "waiting", "running", "finished", "cleanedUp"; any other value as "(%d)".
std::string HTStringFromAnimationState(std::int32_t state);

// Holds a controller's transaction open from its begin until its animation ends.
inline constexpr const char* HTUIAnimationControllerAnimatingMilestone = "HTUIAnimationControllerAnimatingMilestone";

// One animated change of what fills a screen, run as a transaction: begun (normally as the child
// of the workspace transaction that chose it), it prepares a container in its transition window,
// waits for its start dependencies (other transactions, and the activation of activating
// applications when asked), starts the animation its subclass performs, tells its observers,
// and cleans up when its transaction completes for whatever reason, giving back the holds it
// took (the significant-animation count, alert pending). An object of exactly this class is a
// null animation that finishes as soon as it starts. Main thread only.
class HTUIAnimationController : public GWTransaction,
                                public HTUIAnimationControllerObserver,
                                public HTUIAnimationStepping {
public:
    using CommitBlock = std::function<void(bool committed, const std::shared_ptr<const GWAnimationSettings>& settings)>;
    using Apps = std::vector<std::shared_ptr<HTWorkspaceApplication>>;

    explicit HTUIAnimationController(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider = nullptr);
    ~HTUIAnimationController() override;

    // What it animates.
    virtual std::shared_ptr<PWView> containerView() const;
    const std::shared_ptr<HTUIAnimationControllerTransitionContextProvider>& transitionContextProvider() const
    {
        return transitionContextProvider_;
    }
    void setTransitionContextProvider(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider)
    {
        transitionContextProvider_ = std::move(provider);
    }
    // Asked of the provider each time; empty without one.
    Apps activatingApps() const;
    Apps deactivatingApps() const;
    // Any one of them; nullptr when none.
    virtual std::shared_ptr<HTWorkspaceApplication> activatingApp() const;
    virtual std::shared_ptr<HTWorkspaceApplication> deactivatingApp() const;

    // States.
    bool animating() const;
    virtual bool waitingToStart() const;
    bool isFinishedAnimating() const;
    std::int32_t _animationState() const { return animationState_; }
    virtual bool isReasonableMomentToInterrupt() const { return false; }

    // Run at most once: at the commit of the animation, or with NO and no settings at its
    // cancellation.
    const CommitBlock& commitBlock() const { return commitBlock_; }
    void setCommitBlock(CommitBlock block) { commitBlock_ = std::move(block); }
    bool needsLYTransactionActivate() const { return needsLYTransactionActivate_; }
    void setNeedsLYTransactionActivate(bool flag) { needsLYTransactionActivate_ = flag; }

    // Start dependencies: transactions that must be complete (succeeded or not) before the
    // animation starts; nil is ignored.
    void _addStartTransactionDependency(const std::shared_ptr<GWTransaction>& dependency);
    void _removeStartTransactionDependency(const std::shared_ptr<GWTransaction>& dependency);
    // Puts the transaction in front of the deepest animations of the dependency chain (each
    // controller reached that has no controller among its own dependencies), else in front of
    // this one.
    void _prependStartTransactionDependency(const std::shared_ptr<GWTransaction>& dependency);
    std::vector<std::shared_ptr<GWTransaction>> _startTransactionDependencies() const { return startDependencies_; }
    bool _hasAnimationStartDependency() const;
    // Depth first, each controller once, this one not included.
    void _recursivelyEnumerateStartAnimationDependenciesWithBlock(
        const std::function<void(const std::shared_ptr<HTUIAnimationController>&)>& block) const;

    // Stepping. Enable it before the begin; a second call is ignored.
    virtual void enableSteppingWithAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings);
    const std::shared_ptr<HTAnimationStepper>& _stepper() const { return stepper_; }

    // HTUIAnimationStepping
    bool isStepped() const override;
    float stepPercentage() const override;
    void setStepPercentage(float percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;

    // Reports of the subclass, each allowed from inside _startAnimation.
    virtual void _noteAnimationDidCommitWithSettings(bool committed, const std::shared_ptr<const GWAnimationSettings>& settings);
    virtual void _noteAnimationDidFinish();
    void _noteAnimationDidFail();
    // Finishes when the animation ran to its end, fails when it was cut short.
    void _noteAnimationDidEnd(bool finished)
    {
        if (finished)
            _noteAnimationDidFinish();
        else
            _noteAnimationDidFail();
    }
    void _noteAnimationDidRevealApplication();

    // The controller's class name: the reason of every hold it takes.
    const std::string& _animationIdentifier() const;
    virtual bool _isNullAnimation() const;

    // HTUIAnimationControllerObserver
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override;

    // GWTransaction
    void _addDebugLogger(const std::shared_ptr<GWDebugLogger>& logger) override;

protected:
    // Hooks, in the order the base calls them.
    virtual std::shared_ptr<PWWindow> _getTransitionWindow() { return nullptr; }
    virtual bool _willAnimate() { return !_isNullAnimation(); }
    virtual std::vector<std::shared_ptr<PWView>> _viewsForAnimationStepping();
    virtual void _setHidden(bool hidden);
    virtual void _willSetupStartDependencies() {}
    virtual Apps _animationProgressDependencies() { return {}; }
    virtual bool _waitsForApplicationActivationIfNecessary() { return false; }
    // A manual-listener activation wait by default, told each state by this controller; a
    // subclass may wait for more (a group holding its own activation wait).
    virtual std::shared_ptr<GWTransaction>
    __waitForAppActivationTransactionForApplication(const std::shared_ptr<HTApplication>& application);
    virtual bool __wantsInitialProgressStateChange() { return true; }
    virtual void _applicationDependencyStateChanged() {}
    virtual void _setupStartDependencies() {}
    virtual void _willBeginWaitingForStartDependencies() {}
    virtual void _startTransactionDependencyDidComplete(const std::shared_ptr<GWTransaction>& dependency, bool succeeded)
    {
        (void)dependency;
        (void)succeeded;
    }
    virtual void _prepareAnimation() {}
    virtual void __startAnimation();
    virtual void _startAnimation();
    virtual void _setInteractiveApplicationTransitionAnimationPercentage(double percentage) { (void)percentage; }
    virtual void _animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(
        double from, double to, const std::shared_ptr<const GWAnimationSettings>& settings)
    {
        (void)from;
        (void)to;
        (void)settings;
    }
    virtual void _cancelAnimation() {}
    virtual void _cleanupAnimation() {}
    virtual bool _shouldDismissBanner() { return true; }

    // GWTransaction
    void _begin() override;
    void _willComplete() override;
    void _didComplete() override;
    void _didInterruptWithReason(const std::string& reason) override;
    bool _canBeInterrupted() const override { return true; }
    FNValue::Dictionary _customizedDescriptionProperties() const override;

    // Tells every observer that implements it.
    void _enumerateAnimationObserversWithBlock(
        const std::function<void(HTUIAnimationControllerObserver&)>& block);
    std::shared_ptr<HTUIAnimationController> _self()
    {
        return std::static_pointer_cast<HTUIAnimationController>(shared_from_this());
    }
    // For the completions of the subclass's own animations, which must not keep it alive.
    template <typename T> std::weak_ptr<T> _weakSelfAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    // A line of the workspace log at level 3, begun with the operation's full name.
    template <typename... Args> void _logOperation(const char* operation, std::string_view format, const Args&... args) const
    {
        if (_workspaceLogIsOn())
            _writeWorkspaceLog(FNFormat("-[%@ %s] ", _animationIdentifier(), operation) + FNFormat(format, args...));
    }
    static bool _workspaceLogIsOn();
    static void _writeWorkspaceLog(const std::string& line);
    // Raises the state assertion unless the state is one of the expected.
    void _assertAnimationState(const char* operation, std::initializer_list<HTUIAnimationState> expected) const;

private:
    // A group asks its members whether they will animate.
    friend class HTUIAnimationControllerGroup;

    void _startMonitoringStartDependency(const std::shared_ptr<GWTransaction>& dependency);
    void __evaluateStartDependencies();
    bool __animationShouldStart() const;
    void __noteAnimationDidTerminateWithSuccess(bool success);
    void _finishSteppingTowards(bool forward);
    void _notifyObserversOfAnimationCompletion();
    void __cancelAnimation();
    void __cleanupAnimation();
    void _applicationActivationStateDidChange();
    bool _isActivationWait(const GWTransaction* transaction) const;
    std::shared_ptr<GWTransactionObserver> _selfObserver();

    std::shared_ptr<PWWindow> transitionWindow_;
    std::shared_ptr<PWView> transitionContainer_;
    CommitBlock commitBlock_;
    std::int32_t animationState_ = HTUIAnimationStateNone;
    // The shell's count of significant animations this one went into, from its begin to its cleanup.
    std::shared_ptr<HTSignificantAnimations> significantAnimations_;
    bool didNotifyObserversOfCompletion_ = false;
    bool needsLYTransactionActivate_ = true;
    std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> transitionContextProvider_;
    std::vector<std::shared_ptr<GWTransaction>> startDependencies_;
    bool settingUpInitialStartDependencies_ = false;
    std::vector<std::shared_ptr<HTApplication>> progressDependencies_;
    std::vector<std::shared_ptr<GWTransaction>> waitForActivationDependencies_;
    std::shared_ptr<HTAnimationStepper> stepper_;
    bool observingActivation_ = false;
    // The dynamic class name, kept once known so the destructor can still say it.
    mutable std::string identifier_;
    // The significant animation this controller counts, from its begin to its cleanup.
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTUIAnimationController", [this](FNHoldReport& report) {
            if (significantAnimations_)
                report.add("significant animation", _animationIdentifier(), className());
        });
};
