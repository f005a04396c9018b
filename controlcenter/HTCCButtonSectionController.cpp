/*
 * Turns the button module classes named by the settings into modules, and the enabled ones into
 * controllers with buttons in the layout view. viewDidLoad creates one module per identifier and
 * keeps it in modules_ for the controller's lifetime, whether enabled or not.
 * moduleControllersByID_ holds the active ones only, and _activateModule and _deactivateModule
 * keep it in step with the child controllers and the layout view. A change in the settings
 * rebuilds the active set from modules_.
 */
#include "controlcenter/HTCCButtonSectionController.h"

#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTControlCenterButton.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "settings/HTControlCenterButtonSectionSettings.h"

HTCCButtonSectionController::~HTCCButtonSectionController()
{
    for (const auto& [identifier, controller] : moduleControllersByID_)
        controller->setDelegate(nullptr);
}

std::shared_ptr<HTControlCenterSectionView> HTCCButtonSectionController::makeSectionView() const
{
    return HTCCButtonLayoutView::make(FNRect{});
}

std::shared_ptr<HTCCButtonLayoutView> HTCCButtonSectionController::layoutView()
{
    // The callers here use the result without a null test, so the section view has to be a
    // HTCCButtonLayoutView.
    return std::dynamic_pointer_cast<HTCCButtonLayoutView>(view());
}

std::vector<std::shared_ptr<HTCCButtonController>> HTCCButtonSectionController::_allButtonControllers() const
{
    std::vector<std::shared_ptr<HTCCButtonController>> controllers;
    for (const auto& [identifier, controller] : moduleControllersByID_)
        controllers.push_back(controller);
    return controllers;
}

std::shared_ptr<HTCCButtonController> HTCCButtonSectionController::_controllerForModule(const HTCCButtonModule& module) const
{
    const auto identifier = module.identifier();
    const auto found = identifier ? moduleControllersByID_.find(*identifier) : moduleControllersByID_.end();
    return found == moduleControllersByID_.end() ? nullptr : found->second;
}

std::optional<double> HTCCButtonSectionController::_sortKeyForModule(const HTCCButtonModule& module) const
{
    // Without an identifier, settings or a stored key the button simply has no sort key.
    const auto identifier = module.identifier();
    const auto key = identifier && settings_ ? settings_->buttonSortKeyForIdentifier(*identifier) : std::nullopt;
    return key ? std::optional<double>(static_cast<double>(*key)) : std::nullopt;
}

void HTCCButtonSectionController::viewDidLoad()
{
    if (settings_) {
        settings_->addKeyPathObserver(std::dynamic_pointer_cast<HTCCButtonSectionController>(shared_from_this()));
        for (const auto& moduleClass : settings_->supportedButtonModuleClasses())
            if (moduleClass.make)
                _addButtonModule(moduleClass.make());
        // Activation starts once all modules exist. The identifiers can be dereferenced here and
        // below because _addButtonModule lets no module without one into modules_.
        for (const auto& module : modules_)
            if (settings_->buttonEnabledForIdentifier(*module->identifier()))
                _activateModule(module);
    }
    // Buttons were added in module order; this puts them in the order of their sort keys.
    layoutView()->resortButtons();
    HTControlCenterSectionViewController::viewDidLoad();
}

void HTCCButtonSectionController::_addButtonModule(const std::shared_ptr<HTCCButtonModule>& module)
{
    const auto identifier = module ? module->identifier() : std::nullopt;
    // The first module with an identifier wins; a later one is logged and dropped, since both maps
    // are keyed by identifier.
    if (!identifier || modulesByID_.contains(*identifier)) {
        FNLogWrite(FNLogLevel::Default, FNFormat("%s ERROR: cannot add module with no or duplicate identifier: %@",
                                                 "HTCCButtonSectionController::_addButtonModule",
                                                 module ? module->description() : std::string("(null)")));
        return;
    }
    modulesByID_[*identifier] = module;
    modules_.push_back(module);
}

void HTCCButtonSectionController::_activateModule(const std::shared_ptr<HTCCButtonModule>& module)
{
    const std::string identifier = *module->identifier();
    // The reference is to the map's own slot, which is created empty for a new identifier and
    // filled below. For a module that is already active only the sort key and the button's place
    // in the view are renewed.
    auto& controller = moduleControllersByID_[identifier];
    if (!controller) {
        controller = makeButtonController(module);
        auto self = std::dynamic_pointer_cast<HTCCButtonSectionController>(shared_from_this());
        controller->setDelegate(self);
        addChildViewController(controller);
        controller->didMoveToParentViewController(self);
        // The module starts only when its controller has its delegate and its parent.
        module->activate();
    }
    auto button = controller->button();
    button->setSortKey(_sortKeyForModule(*module));
    layoutView()->addButton(button);
}

void HTCCButtonSectionController::_deactivateModule(const std::shared_ptr<HTCCButtonModule>& module)
{
    const auto found = moduleControllersByID_.find(*module->identifier());
    if (found == moduleControllersByID_.end())
        return;
    // This copy of the pointer keeps the controller alive through the removal and the erase below.
    auto controller = found->second;
    controller->setDelegate(nullptr);
    controller->willMoveToParentViewController(nullptr);
    controller->removeFromParentViewController();
    layoutView()->removeButton(controller->button());
    moduleControllersByID_.erase(found);
    module->deactivate();
}

// The enabled modules are collected first, then all are taken down and the enabled ones built up
// again. A module that stays enabled therefore also goes through deactivate and activate, and gets
// a new controller and a fresh sort key.
void HTCCButtonSectionController::_updateSettings()
{
    std::vector<std::shared_ptr<HTCCButtonModule>> enabled;
    for (const auto& module : modules_)
        if (settings_->buttonEnabledForIdentifier(*module->identifier()))
            enabled.push_back(module);
    for (const auto& module : modules_)
        _deactivateModule(module);
    for (const auto& module : enabled)
        _activateModule(module);
    layoutView()->resortButtons();
}

void HTCCButtonSectionController::viewWillAppear(bool animated)
{
    for (const auto& [identifier, controller] : moduleControllersByID_) {
        // A restricted module loses only its button; it stays active with its controller, so the
        // button returns at the next appearance after the restriction ends. Buttons already shown
        // are added again here, so addButton has to accept repeats.
        if (controller->module()->isRestricted()) {
            layoutView()->removeButton(controller->button());
            FNLogWrite(FNLogLevel::Debug, FNFormat("%s [%@] is restricted or hidden.",
                                                   "HTCCButtonSectionController::viewWillAppear", identifier));
        } else {
            layoutView()->addButton(controller->button());
        }
    }
    HTControlCenterSectionViewController::viewWillAppear(animated);
}

void HTCCButtonSectionController::controlCenterWillPresent()
{
    // Warming up and cooling down reach every module, also those without a controller; the
    // dismissal call below goes to active controllers only.
    for (const auto& module : modules_)
        module->warmup();
    HTControlCenterSectionViewController::controlCenterWillPresent();
}

void HTCCButtonSectionController::controlCenterDidDismiss()
{
    for (const auto& module : modules_)
        module->cooldown();
    for (const auto& [identifier, controller] : moduleControllersByID_)
        controller->controlCenterDidDismiss();
    HTControlCenterSectionViewController::controlCenterDidDismiss();
}

void HTCCButtonSectionController::buttonControllerPublishStatusUpdate(HTCCButtonController&,
                                                                      const std::shared_ptr<HTControlCenterStatusUpdate>& update)
{
    if (auto delegate = this->delegate())
        delegate->sectionPublishStatusUpdate(*this, update);
}

void HTCCButtonSectionController::settingsChangedValueForKeyPath(const std::shared_ptr<_PWSettings>&, const std::string& keyPath)
{
    // This is a prefix test: a path that starts with the word matches, with or without a further
    // part, while one that has it later does not.
    if (keyPath.rfind("settingsGroup", 0) == 0)
        _updateSettings();
}
