#include "controlcenter/HTCCButtonController.h"

#include "controlcenter/HTCCButtonModuleUnavailableAlertItem.h"
#include "controlcenter/HTControlCenterButton.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "foundation/FNAssert.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWImage.h"

HTCCButtonController::~HTCCButtonController()
{
    if (auto button = isViewLoaded() ? std::dynamic_pointer_cast<HTControlCenterButton>(view()) : nullptr)
        button->setDelegate(nullptr);
    if (module_)
        module_->setDelegate(nullptr);
}

void HTCCButtonController::setModule(const std::shared_ptr<HTCCButtonModule>& module)
{
    if (module == module_)
        return;
    if (module_)
        module_->setDelegate(nullptr);
    module_ = module;
    if (module_) {
        auto self = std::static_pointer_cast<HTCCButtonController>(shared_from_this());
        module_->setDelegate(self);
        module_->setParentViewController(self);
    }
    if (isViewLoaded()) {
        _updateButtonProperties();
        _updateButtonState();
    }
}

std::shared_ptr<HTControlCenterButton> HTCCButtonController::button()
{
    return std::dynamic_pointer_cast<HTControlCenterButton>(view());
}

void HTCCButtonController::loadView()
{
    FN_ASSERT(module_ != nullptr, "Invalid parameter not satisfying: %@", "[self module] != nil");
    setView(makeButton());
}

void HTCCButtonController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    button()->setDelegate(std::static_pointer_cast<HTCCButtonController>(shared_from_this()));
    _updateButtonProperties();
    _updateButtonState();
}

void HTCCButtonController::_updateButtonProperties()
{
    if (!isViewLoaded() || !module_)
        return;
    auto shown = button();
    const int section = glyphSection();
    shown->setGlyphImageSelectedGlyphImageName(module_->glyphImageForStateSection(0, section),
                                               module_->glyphImageForStateSection(kHTCCButtonModuleStateEnabled, section),
                                               module_->glyphNameForState(0) ? module_->glyphNameForState(0) : module_->identifier());
    shown->setIdentifier(module_->identifier());
}

void HTCCButtonController::_updateButtonState()
{
    if (!isViewLoaded() || !module_)
        return;
    const unsigned state = module_->state();
    auto shown = button();
    shown->setSelected(state & kHTCCButtonModuleStateEnabled);
    shown->setEnabled(!(state & kHTCCButtonModuleStateInoperative));
}

void HTCCButtonController::buttonTapped(HTUIControlCenterButton&)
{
    if (!module_->needsConfirmation() || !presentConfirmationAlert())
        _buttonTapped();
}

bool HTCCButtonController::presentConfirmationAlert()
{
    const auto title = module_->confirmationAlertTitle();
    if (!title || title->empty())
        return false;
    auto alert = PWAlertController::alertControllerWithTitleMessagePreferredStyle(
        *title, module_->confirmationAlertMessage().value_or(""), PWAlertController::kStyleAlert);
    std::weak_ptr<HTCCButtonController> weakSelf = std::static_pointer_cast<HTCCButtonController>(shared_from_this());
    std::weak_ptr<HTCCButtonModule> weakModule = module_;
    alert->addAction({HTIconLocalizedShellString("CANCEL"), PWAlertAction::Cancel, [weakSelf, weakModule](const PWAlertAction&) {
                          if (auto module = weakModule.lock())
                              module->confirmed(false);
                          if (auto self = weakSelf.lock())
                              self->_updateButtonState();
                      }});
    alert->addAction({HTIconLocalizedShellString(module_->state() != 0 ? "TURN_OFF" : "TURN_ON"), PWAlertAction::Default,
                      [weakSelf, weakModule](const PWAlertAction&) {
                          if (auto module = weakModule.lock())
                              module->confirmed(true);
                          if (auto self = weakSelf.lock())
                              self->_buttonTapped();
                      }});
    alert->presentFromViewControllerAnimated(std::static_pointer_cast<PWViewController>(shared_from_this()), true);
    alertController_ = alert;
    return true;
}

void HTCCButtonController::_buttonTapped()
{
    const unsigned before = module_->state();
    module_->toggleState();
    const unsigned after = module_->state();
    std::shared_ptr<HTControlCenterStatusUpdate> update;
    if ((before & kHTCCButtonModuleStateEnabled) != (after & kHTCCButtonModuleStateEnabled)) {
        update = module_->statusUpdate();
    } else if (after & kHTCCButtonModuleStateInoperative) {
        const auto text = module_->unavailableText();
        if (!HTCCButtonModuleUnavailableAlertItem::presentAlertItemForButtonModule(module_) && text)
            update = HTControlCenterStatusUpdate::statusUpdateWithStringReason(*text, module_->identifier().value_or(""));
    }
    if (update && !update->statusStrings().empty())
        if (auto delegate = this->delegate())
            delegate->buttonControllerPublishStatusUpdate(*this, update);
    _updateButtonState();
}

void HTCCButtonController::controlCenterDidDismiss()
{
    _updateButtonState();
    if (alertController_)
        alertController_->dismissAnimated(false);
}

std::shared_ptr<HTControlCenterButton> HTCCSettingButtonController::makeButton() const
{
    return HTControlCenterButton::circularButton();
}

std::shared_ptr<HTControlCenterButton> HTCCShortcutButtonController::makeButton() const
{
    return HTControlCenterButton::roundRectButton();
}
