#pragma once

#include "groundwork/GWWatchdogDelegate.h"
#include "stagehand/SHSceneManagerObserver.h"
#include "stagehand/SHTransaction.h"
#include "stagehand/SHWindowContextManagerObserver.h"

#include <memory>
#include <string>

class GWWatchdog;
class SHScene;

inline constexpr const char* HTWaitForSceneCreationMilestone = "WaitingForCreation";
inline constexpr const char* HTWaitForContextOrderInMilestone = "WaitingForContextOrderIn";
inline constexpr const char* HTWaitForSceneCommitMilestone = "SceneDidCommitUpdate";

// Lets an animation wait for a scene: completes once the scene of an identifier exists and,
// when asked, once its client has ordered in a first window context (and committed the update
// it was busy with then), within an optional time-out. Fails when the scene is destroyed first.
class HTWaitForSceneCreationTransaction : public SHTransaction,
                                          public SHSceneManagerObserver,
                                          public SHWindowContextManagerObserver,
                                          public GWWatchdogDelegate {
public:
    // A time-out that is not above 0 means none.
    HTWaitForSceneCreationTransaction(std::string sceneIdentifier, bool waitForContexts, double waitForContextsTimeout = -1.0);
    ~HTWaitForSceneCreationTransaction() override;

    const std::string& sceneIdentifier() const { return sceneIDToWaitForCreation_; }
    bool waitForContexts() const { return waitForContext_; }
    double waitForContextsTimeout() const { return waitForContextsTimeout_; }
    // The scene once known.
    const std::shared_ptr<SHScene>& scene() const { return scene_; }
    // The watchdog of the context wait while it is armed.
    const std::shared_ptr<GWWatchdog>& waitForContextsWatchdog() const { return waitForContextsWatchdog_; }

    // SHSceneManagerObserver
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>& manager,
                                              const std::shared_ptr<SHScene>& scene,
                                              const std::shared_ptr<SHApplicationProcess>& clientProcess) override;
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<SHSceneManager>& manager,
                                                                 const std::shared_ptr<SHScene>& scene,
                                                                 std::uint32_t transactionID, bool success) override;
    void sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>& manager,
                                      const std::shared_ptr<SHScene>& scene) override;

    // SHWindowContextManagerObserver
    void windowContextManagerWillStartTrackingContexts(SHWindowContextManager& manager) override;

    // GWWatchdogDelegate
    void watchdogFired(GWWatchdog& watchdog) override;

protected:
    void _begin() override;
    void _didComplete() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    class ContextTimeout;

    std::shared_ptr<HTWaitForSceneCreationTransaction> sharedWait();
    void _setScene(const std::shared_ptr<SHScene>& scene);
    // Drops the watchdog and stops watching the scene's contexts.
    void disarmContextWait();
    void disarmWatchdog();

    std::string sceneIDToWaitForCreation_;
    bool waitForContext_;
    double waitForContextsTimeout_;
    std::shared_ptr<SHScene> scene_;
    std::shared_ptr<ContextTimeout> contextTimeout_;
    std::shared_ptr<GWWatchdog> waitForContextsWatchdog_;
};
