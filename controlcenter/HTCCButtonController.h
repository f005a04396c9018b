#pragma once

#include "controlcenter/HTCCButtonModule.h"
#include "hearthui/HTUIControlCenterButton.h"
#include "toolkit/PWViewController.h"

#include <memory>

class HTCCButtonController;
class HTControlCenterButton;
class HTControlCenterStatusUpdate;
class PWAlertController;

// Where a button controller publishes the status text of a tap.
class HTCCButtonControllerDelegate {
public:
    virtual ~HTCCButtonControllerDelegate() = default;
    virtual void buttonControllerPublishStatusUpdate(HTCCButtonController& controller,
                                                     const std::shared_ptr<HTControlCenterStatusUpdate>& update) = 0;
};

// Shows one module as a button of a row: keeps the button's glyph and its selected and enabled
// looks to the module, turns a tap into the module's toggle (asking first where the module wants
// it) and publishes what the tap changed, or why it could not. The section owns it.
class HTCCButtonController : public PWViewController,
                             public HTCCButtonModuleDelegate,
                             public HTUIControlCenterButtonDelegate {
public:
    HTCCButtonController() = default;
    ~HTCCButtonController() override;
    template <typename Controller> static std::shared_ptr<Controller> withModule(const std::shared_ptr<HTCCButtonModule>& module)
    {
        auto controller = std::make_shared<Controller>();
        controller->setModule(module);
        return controller;
    }

    const std::shared_ptr<HTCCButtonModule>& module() const { return module_; }
    void setModule(const std::shared_ptr<HTCCButtonModule>& module);
    std::shared_ptr<HTCCButtonControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTCCButtonControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<HTControlCenterButton> button();
    const std::shared_ptr<PWAlertController>& alertController() const { return alertController_; }
    // The row the glyphs are asked for.
    virtual int glyphSection() const = 0;
    bool presentConfirmationAlert();
    void controlCenterDidDismiss();

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;

    // HTCCButtonModuleDelegate
    void buttonModuleStateDidChange(HTCCButtonModule&) override { _updateButtonState(); }
    void buttonModulePropertiesDidChange(HTCCButtonModule&) override { _updateButtonProperties(); }

    // HTUIControlCenterButtonDelegate
    void buttonTapped(HTUIControlCenterButton& button) override;

protected:
    virtual std::shared_ptr<HTControlCenterButton> makeButton() const = 0;

private:
    void _buttonTapped();
    void _updateButtonProperties();
    void _updateButtonState();

    std::shared_ptr<PWAlertController> alertController_;
    std::shared_ptr<HTCCButtonModule> module_;
    std::weak_ptr<HTCCButtonControllerDelegate> delegate_;
};

// A circular button of the settings row.
class HTCCSettingButtonController : public HTCCButtonController {
public:
    int glyphSection() const override { return kHTCCButtonSectionSettings; }

protected:
    std::shared_ptr<HTControlCenterButton> makeButton() const override;
};

// A rounded button of the quick-launch row.
class HTCCShortcutButtonController : public HTCCButtonController {
public:
    int glyphSection() const override { return kHTCCButtonSectionShortcuts; }

protected:
    std::shared_ptr<HTControlCenterButton> makeButton() const override;
};
