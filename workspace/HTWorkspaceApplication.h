#pragma once

#include "workspace/HTWorkspaceEntity.h"

#include <memory>
#include <vector>

class HTApplication;
class PWAction;
class HTProcessSettings;

// An application as the occupant of a layout role.
class HTWorkspaceApplication : public HTWorkspaceEntity {
public:
    explicit HTWorkspaceApplication(std::shared_ptr<HTApplication> application);
    using Actions = std::vector<std::shared_ptr<PWAction>>;

    static std::shared_ptr<HTWorkspaceApplication> entityForApplication(std::shared_ptr<HTApplication> application)
    {
        return entityForApplicationActions(std::move(application), {});
    }
    static std::shared_ptr<HTWorkspaceApplication> entityForApplicationActions(std::shared_ptr<HTApplication> application,
                                                                                Actions actions);
    // The class's one generator (an instance's entityGenerator answers it): bundle identifier to a
    // new entity of the installed application, nothing for an unknown one.
    static const HTLayoutEntityGenerator& sharedEntityGenerator();
    static void setSharedEntityGeneratorForTesting(HTLayoutEntityGenerator generator);

    std::shared_ptr<HTApplication> application() const { return application_; }
    // Binds the registry's object (nullptr included); the identifier stays.
    void setApplication(std::shared_ptr<HTApplication> application) { application_ = std::move(application); }
    // Process settings of this launch: a copy of the application's at creation, may be nullptr.
    const std::shared_ptr<HTProcessSettings>& processSettings() const { return processSettings_; }
    // The bag stays, emptied.
    void clearProcessSettings();
    // The scene actions delivered with the activation.
    const Actions& actions() const { return actions_; }
    void setActions(Actions actions) { actions_ = std::move(actions); }
    bool boolForProcessSetting(int key) const;
    std::shared_ptr<HTWorkspaceEntity> copy() const override;
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }

    bool isApplicationEntity() const override { return true; }
    std::string viewControllerClass() const override { return "HTAppContainerViewController"; }
    // The orientation set for this launch, else the one the application would be activated in
    // (its launch orientation when it is not running).
    int _mainDisplayPreferredInterfaceOrientation() const override;
    // Keeps only an orientation the main scene supports; 0 changes nothing.
    void _setMainDisplayPreferredInterfaceOrientation(int orientation) override;

protected:
    bool _supportsLayoutRole(HTLayoutRole role) const override;
    bool _supportsPresentationAtAnySize() const override { return _isMosaicCapable(); }
    bool _supportsDynamicResizing() const override { return _isMosaicCapable(); }
    HTLayoutEntityGenerator _generator() const override { return sharedEntityGenerator(); }
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return entityForApplication(application_); }
    // Whether the application can share the display with a side application.
    virtual bool _isMosaicCapable() const;

private:
    std::shared_ptr<HTApplication> application_;
    std::string bundleIdentifier_;
    std::shared_ptr<HTProcessSettings> processSettings_;
    Actions actions_;
};
