#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "stagehand/SHUISceneWorkspace.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTApplication;
class HTSUILoginUISceneClientSettings;
class HTSUILoginUISceneClientSettingsDiffInspector;
class PWView;
class SHScene;
class SHSceneClientSettings;
class SHSceneSettings;

inline constexpr const char* kHTLoginAppBundleIdentifier = "com.varnel.LoginUI";

// What the login application's scene tells its owner (the login window); main thread.
class HTLoginAppSceneHosterDelegate {
public:
    virtual ~HTLoginAppSceneHosterDelegate() = default;
    virtual void sceneDeactivatedWithError(const std::optional<FNError>& error) = 0;
    virtual void sceneUpdatedIdleTimerMode(int mode) = 0;
    virtual void sceneUpdatedStatusBarUserName(const std::optional<std::string>& name) = 0;
    virtual void sceneUpdatedRotationMode(int mode) = 0;
};

// What the login window asks of whoever hosts the login application's scene, so that another
// host can stand in.
class HTLoginAppSceneHosting {
public:
    using LaunchCompletion = std::function<void(bool success, std::optional<FNError> error)>;
    virtual ~HTLoginAppSceneHosting() = default;
    virtual void launchLoginAppWithCompletion(LaunchCompletion completion) = 0;
    virtual void killLoginApp() = 0;
    virtual void updateSettingsWithTransitionBlockCompletion(const std::function<std::shared_ptr<FNObject>(SHSceneSettings&)>& block,
                                                             std::function<void(bool)> completion) = 0;
    virtual std::shared_ptr<HTLoginAppSceneHosterDelegate> delegate() const = 0;
    virtual void setDelegate(const std::shared_ptr<HTLoginAppSceneHosterDelegate>& delegate) = 0;
    virtual std::shared_ptr<PWView> contentView() const = 0;
    virtual std::optional<std::string> hostedAppBundleID() const = 0;
    virtual std::optional<std::string> hostedSceneIdentifier() const = 0;
    virtual bool deferHIDEvents() const = 0;
    virtual void setDeferHIDEvents(bool defer) = 0;
};

// The login application's scene: its client settings are the login application's kind.
class HTLoginAppSceneSpecification : public SHUISceneSpecification {
public:
    std::shared_ptr<SHSceneClientSettings> newClientSettings() const override;
};

// One change of the login application's client settings, as its observers get it: each part
// only when it is of the expected kind.
class HTLoginAppClientSettingObserverContext : public FNObject {
public:
    const std::shared_ptr<SHScene>& scene() const { return scene_; }
    void setScene(std::shared_ptr<SHScene> scene) { scene_ = std::move(scene); }
    const std::shared_ptr<SHSceneSettings>& settings() const { return settings_; }
    void setSettings(std::shared_ptr<SHSceneSettings> settings) { settings_ = std::move(settings); }
    const std::shared_ptr<HTSUILoginUISceneClientSettings>& updatedClientSettings() const { return updatedClientSettings_; }
    void setUpdatedClientSettings(std::shared_ptr<HTSUILoginUISceneClientSettings> settings)
    {
        updatedClientSettings_ = std::move(settings);
    }

private:
    std::shared_ptr<SHScene> scene_;
    std::shared_ptr<SHSceneSettings> settings_;
    std::shared_ptr<HTSUILoginUISceneClientSettings> updatedClientSettings_;
};

// Hosts the login application's scene in a workspace of its own ("LoginWorkspace"), follows the
// settings the login application publishes (its background becomes the shell's wallpaper
// style; idle timer, user name and rotation go to the delegate) and, while its owner asks,
// defers the shell's keyboard focus to the login application's process. Main thread only.
class HTLoginAppSceneHoster : public FNObject, public HTLoginAppSceneHosting, public SHUISceneDelegate {
public:
    static constexpr const char* kWorkspaceIdentifier = "LoginWorkspace";
    static constexpr const char* kSceneName = "LoginScene";
    static constexpr const char* kIgnoreOcclusionReason = "LoginAppContainer";

    HTLoginAppSceneHoster();

    // HTLoginAppSceneHosting
    void launchLoginAppWithCompletion(LaunchCompletion completion) override;
    void killLoginApp() override;
    void updateSettingsWithTransitionBlockCompletion(const std::function<std::shared_ptr<FNObject>(SHSceneSettings&)>& block,
                                                     std::function<void(bool)> completion) override;
    std::shared_ptr<HTLoginAppSceneHosterDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLoginAppSceneHosterDelegate>& delegate) override { delegate_ = delegate; }
    std::shared_ptr<PWView> contentView() const override;
    std::optional<std::string> hostedAppBundleID() const override;
    std::optional<std::string> hostedSceneIdentifier() const override;
    bool deferHIDEvents() const override { return deferHIDEvents_; }
    void setDeferHIDEvents(bool defer) override;

    static std::shared_ptr<HTApplication> loginApp();
    const std::shared_ptr<SHUISceneWorkspace>& sceneWorkspace() const { return sceneWorkspace_; }
    const std::shared_ptr<SHUIScene>& loginScene() const { return loginScene_; }
    int cachedActivationOrientationForInitialClientSettings() const { return cachedActivationOrientation_; }
    bool hidEventDeferralsInstalled() const { return hidEventDeferralsInstalled_; }

    // SHUISceneDelegate
    void sceneConfigureInitialClientSettings(const std::shared_ptr<SHUIScene>& scene,
                                             const std::shared_ptr<SHSceneClientSettings>& settings) override;
    void sceneDidUpdateClientSettingsWithDiff(const std::shared_ptr<SHUIScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff) override;
    bool sceneHandleIncomingActions(const std::shared_ptr<SHUIScene>&, const std::vector<std::shared_ptr<PWAction>>&) override
    {
        return false;
    }
    void sceneDidDeactivateWithError(const std::shared_ptr<SHUIScene>& scene, const std::optional<FNError>& error) override;

    std::string description() const override;

private:
    void _updateHIDEventDeferralsIfNecessary();
    void _removeHIDEventDeferralOfEndedScene();
    void _requestLoginAppWallpaperStyle();
    void _removeLoginAppWallpaperStyle();
    HTSUILoginUISceneClientSettingsDiffInspector& appClientSettingsDiffInspector();

    std::shared_ptr<SHUISceneWorkspace> sceneWorkspace_;
    std::shared_ptr<SHUIScene> loginScene_;
    int cachedActivationOrientation_ = 0;
    std::shared_ptr<HTSUILoginUISceneClientSettingsDiffInspector> appClientSettingsDiffInspector_;
    bool deferHIDEvents_ = false;
    bool hidEventDeferralsInstalled_ = false;
    std::weak_ptr<HTLoginAppSceneHosterDelegate> delegate_;
};
