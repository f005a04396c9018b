#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SHSceneSettings;

// What a snapshot is of: a scene of an application, under a name the application chooses, the
// rectangle to take at a pixel scale, the settings to render it with, and until when the picture
// holds (absolute time; none: the host decides).
class SHSSceneSnapshotContext : public FNObject {
public:
    SHSSceneSnapshotContext(std::string sceneID, std::string name) : sceneID_(std::move(sceneID)), name_(std::move(name)) {}
    const std::string& sceneID() const { return sceneID_; }
    const std::string& name() const { return name_; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    const FNRect& frame() const { return frame_; }
    void setFrame(const FNRect& frame) { frame_ = frame; }
    const std::shared_ptr<SHSceneSettings>& settings() const { return settings_; }
    void setSettings(std::shared_ptr<SHSceneSettings> settings) { settings_ = std::move(settings); }
    const std::optional<double>& expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<double> date) { expirationDate_ = date; }
    std::string description() const override;

private:
    const std::string sceneID_;
    const std::string name_;
    double scale_ = 0;
    FNRect frame_;
    std::shared_ptr<SHSceneSettings> settings_;
    std::optional<double> expirationDate_;
};

// The answer that tells an application its snapshot request ended with the error code (0 done).
struct SHSSceneSnapshotActionResponse {
    int errorCode = 0;
};
SHSSceneSnapshotActionResponse SHSSceneSnapshotActionResponseForErrorCode(int errorCode);

// An application's request, sent to its host as a scene action, to take (type 1) or drop (type 2)
// the snapshot of a context. It is answered once; a request without a context, or one the
// application gave up on (invalidated), is not valid. Main thread.
class SHSSceneSnapshotRequestAction : public PWAction {
public:
    static constexpr int kTypePerform = 1;
    static constexpr int kTypeInvalidate = 2;
    static constexpr int kActionType = 20;

    SHSSceneSnapshotRequestAction(int type, std::shared_ptr<SHSSceneSnapshotContext> context)
        : type_(type), context_(std::move(context))
    {
    }
    int actionType() const override { return kActionType; }
    int type() const { return type_; }
    const std::shared_ptr<SHSSceneSnapshotContext>& context() const { return context_; }
    bool isValid() const { return context_ != nullptr && !invalidated_ && !response_; }
    // The application gives up on its request.
    void invalidate() { invalidated_ = true; }
    // The first answer counts; later ones are ignored.
    void sendResponse(const SHSSceneSnapshotActionResponse& response);
    const std::optional<SHSSceneSnapshotActionResponse>& response() const { return response_; }

    std::string description() const override;

private:
    const int type_;
    const std::shared_ptr<SHSSceneSnapshotContext> context_;
    bool invalidated_ = false;
    std::optional<SHSSceneSnapshotActionResponse> response_;
};
