#pragma once

#include "controlcenter/HTCCButtonController.h"
#include "controlcenter/HTControlCenterSectionViewController.h"
#include "toolkit/_PWSettings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HTCCButtonLayoutView;
class HTControlCenterButtonSectionSettings;

// A row of buttons: makes its modules from the row's tunable settings, gives each module the
// settings enable a button controller, hides the buttons of restricted modules each time the row
// is about to show, passes the panel's comings and goings to them, and publishes their status
// texts to the panel.
class HTCCButtonSectionController : public HTControlCenterSectionViewController,
                                    public HTCCButtonControllerDelegate,
                                    public _PWSettingsKeyPathObserver {
public:
    ~HTCCButtonSectionController() override;

    std::shared_ptr<HTControlCenterSectionView> makeSectionView() const override;
    std::shared_ptr<HTCCButtonLayoutView> layoutView();
    const std::shared_ptr<HTControlCenterButtonSectionSettings>& settings() const { return settings_; }
    void setSettings(const std::shared_ptr<HTControlCenterButtonSectionSettings>& settings) { settings_ = settings; }
    const std::vector<std::shared_ptr<HTCCButtonModule>>& _allButtonModules() const { return modules_; }
    std::vector<std::shared_ptr<HTCCButtonController>> _allButtonControllers() const;
    std::shared_ptr<HTCCButtonController> _controllerForModule(const HTCCButtonModule& module) const;

    // PWViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;

    // HTCCButtonControllerDelegate
    void buttonControllerPublishStatusUpdate(HTCCButtonController& controller,
                                             const std::shared_ptr<HTControlCenterStatusUpdate>& update) override;

    // _PWSettingsKeyPathObserver
    void settingsChangedValueForKeyPath(const std::shared_ptr<_PWSettings>& settings, const std::string& keyPath) override;

protected:
    // A controller for a module of the row.
    virtual std::shared_ptr<HTCCButtonController> makeButtonController(const std::shared_ptr<HTCCButtonModule>& module) const = 0;

private:
    void _addButtonModule(const std::shared_ptr<HTCCButtonModule>& module);
    void _activateModule(const std::shared_ptr<HTCCButtonModule>& module);
    void _deactivateModule(const std::shared_ptr<HTCCButtonModule>& module);
    void _updateSettings();
    std::optional<double> _sortKeyForModule(const HTCCButtonModule& module) const;

    std::vector<std::shared_ptr<HTCCButtonModule>> modules_;
    std::map<std::string, std::shared_ptr<HTCCButtonModule>> modulesByID_;
    std::map<std::string, std::shared_ptr<HTCCButtonController>> moduleControllersByID_;
    std::shared_ptr<HTControlCenterButtonSectionSettings> settings_;
};
