#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWAction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNTimer;
class SHSceneSettings;

// One picture the host wants of a scene, as the scene will be laid out.
struct SHSSceneSnapshotRequest {
    FNRect frame;
    int interfaceOrientation = 1;
};
SHSSceneSnapshotRequest SHSSceneSnapshotRequestWithSettings(const SHSceneSettings& settings);

// The host's request, attached to a scene update, that the scene's application take snapshots.
// The response handler runs once: when the application answers, or with -1 when the scene
// server drops the action at its expiry. An invalidated action is never answered. Main thread.
class SHSceneSnapshotAction : public PWAction {
public:
    static constexpr int kActionType = 21;
    using ResponseHandler = std::function<void(int errorCode)>;

    SHSceneSnapshotAction(std::string sceneIdentifier, std::vector<SHSSceneSnapshotRequest> requests, double expirationInterval,
                          ResponseHandler handler);
    ~SHSceneSnapshotAction() override;

    int actionType() const override { return kActionType; }
    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    const std::vector<SHSSceneSnapshotRequest>& requests() const { return requests_; }
    double expirationInterval() const { return expirationInterval_; }
    bool isValid() const { return !invalidated_ && handler_ != nullptr; }
    void invalidate();
    // The simulated application's answer.
    void _respondWithErrorCode(int errorCode);

private:
    void _finish(int errorCode);

    const std::string sceneIdentifier_;
    const std::vector<SHSSceneSnapshotRequest> requests_;
    const double expirationInterval_;
    bool invalidated_ = false;
    ResponseHandler handler_;
    std::shared_ptr<FNTimer> expiry_;
};
