#pragma once

#include "layout/HTLayoutRole.h"
#include "workspace/HTWorkspaceTransitionContext.h"

#include "foundation/FNValue.h"

#include <functional>

class HTWorkspaceApplication;
class PWApplicationSceneTransitionContext;
class SHSceneClientSettings;
class SHSceneSettings;

// The application side of a transition: entities by layout role, the entity being activated, and
// how the applications are to be launched or updated.
class HTWorkspaceApplicationTransitionContext : public HTWorkspaceTransitionContext {
public:
    using ResultBlock = std::function<void(int errorCode)>;

    static std::shared_ptr<HTWorkspaceApplicationTransitionContext> context()
    {
        return std::make_shared<HTWorkspaceApplicationTransitionContext>();
    }
    ~HTWorkspaceApplicationTransitionContext() override;

    // Places the entity in the role (it stops being filed as activating); nothing empties the role.
    void setEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity, HTLayoutRole role);
    std::shared_ptr<HTWorkspaceEntity> entityForLayoutRole(HTLayoutRole role) const;
    void setPreviousEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity, HTLayoutRole role);
    std::shared_ptr<HTWorkspaceEntity> previousEntityForLayoutRole(HTLayoutRole role) const;
    // Files application entities only; anything else is ignored.
    void setApplicationForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& application, HTLayoutRole role);
    std::shared_ptr<HTWorkspaceApplication> applicationForLayoutRole(HTLayoutRole role) const;

    std::shared_ptr<HTWorkspaceApplication> previousApplicationForLayoutRole(HTLayoutRole role) const;
    // The application entities of the target and of the layout before, in key order.
    std::vector<std::shared_ptr<HTWorkspaceApplication>> applications() const;
    std::vector<std::shared_ptr<HTWorkspaceApplication>> previousApplications() const;
    std::shared_ptr<HTWorkspaceApplication> applicationForBundleID(const std::string& bundleIdentifier) const;
    std::shared_ptr<HTWorkspaceApplication> previousApplicationForBundleID(const std::string& bundleIdentifier) const;
    void setActivatingEntity(const std::shared_ptr<HTWorkspaceEntity>& entity);
    // The entity filed as activating, else the primary role's, else the side role's.
    std::shared_ptr<HTWorkspaceEntity> activatingEntity() const;
    // Files application entities only.
    void setActivatingApplication(const std::shared_ptr<HTWorkspaceEntity>& application);
    std::shared_ptr<HTWorkspaceApplication> activatingApplication() const;

    // Told once how the activation went; later codes are dropped.
    void setResultBlock(ResultBlock block) { resultBlock_ = std::move(block); }
    bool hasResultBlock() const { return static_cast<bool>(resultBlock_); }
    void sendActivationResultErrorCode(int code);
    bool hasSentActivationResult() const { return sentActivationResult_; }
    bool waitsForSceneUpdates() const { return waitsForSceneUpdates_; }
    void setWaitsForSceneUpdates(bool flag) { waitsForSceneUpdates_ = flag; }
    bool fencesAnimations() const { return fencesAnimations_; }
    void setFencesAnimations(bool flag) { fencesAnimations_ = flag; }
    int preferredInterfaceOrientation() const { return preferredInterfaceOrientation_; }
    void setPreferredInterfaceOrientation(int orientation) { preferredInterfaceOrientation_ = orientation; }
    // The request's display, else the main display.
    std::shared_ptr<SHSDisplay> _display() const;
    // Gives every entity the transition's orientation, then fixes the layouts.
    void finalize() override;

    // What the scene updates of one application of the transition are made of.
    std::string sceneIdentifierForApplication(const HTWorkspaceApplication& application) const;
    std::shared_ptr<SHSceneSettings> sceneSettingsForApplication(const HTWorkspaceApplication& application);
    std::shared_ptr<SHSceneClientSettings> sceneClientSettingsForApplicationWithSceneSettings(
        const HTWorkspaceApplication& application, const SHSceneSettings& settings) const;
    std::shared_ptr<PWApplicationSceneTransitionContext> sceneTransitionContextForApplication(
        const HTWorkspaceApplication& application) const;
    // The process's environment, arguments, output paths, debugging switches, watchdog scale and
    // launch intent (4 normal, 3 suspended view service, 2 suspended), as a dictionary.
    FNValue executionContextForApplication(const HTWorkspaceApplication& application) const;
    // 2 when more than one of the transition's applications has to launch, else 1.
    double _watchdogScaleFactorForApplication(const HTWorkspaceApplication& application) const;

    bool isBackground() const { return background_; }
    void setBackground(bool flag) { background_ = flag; }
    bool alwaysRunsWatchdog() const { return alwaysRunsWatchdog_; }
    void setAlwaysRunsWatchdog(bool flag) { alwaysRunsWatchdog_ = flag; }
    // Forced for the transition; 0 for none.
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }

private:
    ResultBlock resultBlock_;
    bool sentActivationResult_ = false;
    bool waitsForSceneUpdates_ = true;
    bool fencesAnimations_ = false;
    int preferredInterfaceOrientation_ = 0;
    bool background_ = false;
    bool alwaysRunsWatchdog_ = false;
    int interfaceOrientation_ = 0;
};
