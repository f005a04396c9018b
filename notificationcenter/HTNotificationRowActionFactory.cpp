#include "notificationcenter/HTNotificationRowActionFactory.h"

#include "foundation/FNClassRegistry.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTUIBulletinActions.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTTableViewCellActionButton.h"
#include "notificationcenter/HTTableViewCellDismissActionButton.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTableViewRowAction.h"

namespace {

// The toolkit's row-action style the factory's actions use: a plain action without a title of
// its own (its button draws it).
constexpr int kRowActionStyle = PWTableViewRowAction::Normal;

std::shared_ptr<PWColor> uiColor(const POColor& color)
{
    return PWColor::colorWithRedGreenBlueAlpha(color.red, color.green, color.blue, color.alpha);
}

} // namespace

HTNotificationRowActionFactory::HTNotificationRowActionFactory(HTNotificationSeparatorClass separatorClass,
                                                               bool narrowLonelyDismissAction, bool exteriorDismissActionSeparators)
    : separatorClass_(std::move(separatorClass)),
      narrowLonelyDismissAction_(narrowLonelyDismissAction),
      exteriorDismissActionSeparators_(exteriorDismissActionSeparators)
{
}

std::shared_ptr<HTNotificationRowActionFactory> HTNotificationRowActionFactory::lockScreenRowActionFactory()
{
    return std::make_shared<HTNotificationRowActionFactory>(HTNotificationSeparatorClass::of<HTLockScreenNotificationSeparatorView>(),
                                                            false, true);
}

std::shared_ptr<HTNotificationRowActionFactory> HTNotificationRowActionFactory::notificationCenterRowActionFactory()
{
    return std::make_shared<HTNotificationRowActionFactory>(HTNotificationSeparatorClass::of<HTNotificationSeparatorView>(), true,
                                                            false);
}

bool HTNotificationRowActionFactory::shouldSuppressSupplementaryActionsForPrivacy(const std::shared_ptr<POBulletin>& bulletin)
{
    return bulletin && bulletin->suppressesMessageForPrivacy() && HTLockStateAggregator::sharedInstance()->hasAnyLockState();
}

std::optional<HTNotificationRowActionFactory::RowActions> HTNotificationRowActionFactory::rowActionsForBulletinIsFirstIsLastHandler(
    const std::shared_ptr<POBulletin>& bulletin, bool isFirst, bool isLast, BulletinActionHandler handler) const
{
    if (!bulletin)
        return std::nullopt;
    RowActions actions;
    if (!shouldSuppressSupplementaryActionsForPrivacy(bulletin)) {
        const auto& supplementary = ht_minimalSupplementaryActions(*bulletin);
        bool primaryActionExists = false;
        for (std::size_t index = 0; index < supplementary.size() && index < kMaximumSupplementaryActions; ++index) {
            const auto& action = supplementary[index];
            if (!action)
                continue;
            const int style = _actionButtonStyleForAppearancePrimaryActionExists(action->appearance(), primaryActionExists);
            auto rowAction = _rowActionWithPOActionBulletinActionStyleBulletinContextHandler(action, style, bulletin->context(), handler);
            // An action left out (no appearance) is no primary one: the first shown plain action is.
            if (!rowAction)
                continue;
            actions.push_back(std::move(rowAction));
            if (style == Primary)
                primaryActionExists = true;
        }
    }
    const bool narrow = actions.empty() && narrowLonelyDismissAction_;
    actions.push_back(_dismissActionForBulletinShouldUseNarrowWidthIsFirstIsLastHandler(bulletin, narrow, isFirst, isLast, handler));
    return actions;
}

std::optional<HTNotificationRowActionFactory::RowActions> HTNotificationRowActionFactory::rowActionsForAlertItemIsFirstIsLastHandler(
    const std::shared_ptr<HTAlertItem>& alertItem, bool isFirst, bool isLast, Handler handler) const
{
    if (!alertItem || !alertItem->allowLockScreenDismissal())
        return std::nullopt;
    return lonelyDismissActionIsFirstIsLastHandler(isFirst, isLast, std::move(handler));
}

std::optional<HTNotificationRowActionFactory::RowActions>
HTNotificationRowActionFactory::rowActionsForSnoozedAlarmLocalNotificationIsFirstIsLastHandler(
    const std::shared_ptr<UESLocalNotification>& localNotification, bool isFirst, bool isLast, Handler handler) const
{
    if (!localNotification)
        return std::nullopt;
    return lonelyDismissActionIsFirstIsLastHandler(isFirst, isLast, std::move(handler));
}

std::optional<HTNotificationRowActionFactory::RowActions>
HTNotificationRowActionFactory::lonelyDismissActionIsFirstIsLastHandler(bool isFirst, bool isLast, Handler handler) const
{
    auto rowAction = PWTableViewRowAction::rowActionWithStyleTitleHandler(
        kRowActionStyle, std::nullopt, [handler = std::move(handler)](const auto&, const auto&) {
            if (handler)
                handler();
        });
    rowAction->setButton(dismissButtonIsFirstIsLast(narrowLonelyDismissAction_, isFirst, isLast));
    return RowActions{rowAction};
}

std::shared_ptr<HTTableViewCellDismissActionButton> HTNotificationRowActionFactory::dismissButtonIsFirstIsLast(bool narrow, bool isFirst,
                                                                                                              bool isLast) const
{
    auto button = HTTableViewCellDismissActionButton::actionButtonWithStyle(0);
    button->setShouldUseNarrowWidth(narrow);
    _updateSeparatorsForDismissButtonIsFirstIsLast(button, isFirst, isLast);
    return button;
}

std::shared_ptr<PWTableViewRowAction> HTNotificationRowActionFactory::_dismissActionForBulletinShouldUseNarrowWidthIsFirstIsLastHandler(
    const std::shared_ptr<POBulletin>& bulletin, bool narrow, bool isFirst, bool isLast, const BulletinActionHandler& handler) const
{
    // A copy: the bulletin's own dismiss action keeps the settings its sender gave it (a banner
    // or an alert of the same bulletin may still need it to open the application).
    auto action = bulletin->dismissAction() ? bulletin->dismissAction()->copy() : POAction::action();
    action->setActivationMode(POActionActivationModeBackground);
    action->setShouldDismissBulletin(true);
    action->setAuthenticationRequired(false);
    return _rowActionWithPOActionButtonHandler(action, dismissButtonIsFirstIsLast(narrow, isFirst, isLast), handler);
}

std::shared_ptr<PWTableViewRowAction> HTNotificationRowActionFactory::_rowActionWithPOActionBulletinActionStyleBulletinContextHandler(
    const std::shared_ptr<POAction>& action, int style, const FNValue& context, const BulletinActionHandler& handler) const
{
    const auto& appearance = action->appearance();
    if (!appearance)
        return nullptr;
    auto button = _actionButtonForAppearanceStyle(appearance, _tableViewStyleForBulletinActionStyle(style));
    if (auto receiving = std::dynamic_pointer_cast<HTBulletinContextReceiving>(button))
        receiving->setBulletinContext(context);
    auto titled = std::dynamic_pointer_cast<HTTableViewCellActionButton>(button);
    if (titled)
        titled->setTitleForState(appearance->title(), PWControlStateNormal);
    else
        button->setTitleForState(appearance->title(), PWControlStateNormal);
    const auto color = appearance->color() ? uiColor(*appearance->color()) : _backgroundColorForActionStyle(style);
    if (style == Secondary && titled)
        titled->setBackgroundColorWithBlendMode(color, separatorClass_.blendMode());
    else
        button->setBackgroundColor(color);
    return _rowActionWithPOActionButtonHandler(action, std::move(button), handler);
}

std::shared_ptr<PWTableViewRowAction> HTNotificationRowActionFactory::_rowActionWithPOActionButtonHandler(
    const std::shared_ptr<POAction>& action, std::shared_ptr<_PWTableViewCellActionButton> button, const BulletinActionHandler& handler)
{
    auto rowAction = PWTableViewRowAction::rowActionWithStyleTitleHandler(
        kRowActionStyle, std::nullopt, [action, handler](const auto&, const std::shared_ptr<FNIndexPath>& indexPath) {
            if (handler)
                handler(action, indexPath);
        });
    rowAction->setButton(std::move(button));
    return rowAction;
}

int HTNotificationRowActionFactory::_actionButtonStyleForAppearancePrimaryActionExists(
    const std::shared_ptr<POActionAppearance>& appearance, bool primaryActionExists)
{
    if (appearance && appearance->style() == 1)
        return Destructive;
    if (_isCustomAppearance(appearance))
        return Custom;
    return primaryActionExists ? Secondary : Primary;
}

bool HTNotificationRowActionFactory::_isCustomAppearance(const std::shared_ptr<POActionAppearance>& appearance)
{
    if (!appearance)
        return false;
    if (appearance->color())
        return true;
    return appearance->viewClassName().has_value() || appearance->style() != 0;
}

int HTNotificationRowActionFactory::_tableViewStyleForBulletinActionStyle(int style)
{
    return style == Destructive ? 1 : 2;
}

std::shared_ptr<PWColor> HTNotificationRowActionFactory::_backgroundColorForActionStyle(int style) const
{
    switch (style) {
    case Primary:
        return PWColor::systemBlueColor();
    case Secondary:
        return PWAccessibilityIsEnhanceBackgroundContrastEnabled() ? PWColor::clearColor() : separatorClass_.color();
    case Destructive:
        return PWColor::systemRedColor();
    default:
        return PWColor::clearColor();
    }
}

std::shared_ptr<_PWTableViewCellActionButton>
HTNotificationRowActionFactory::_actionButtonForAppearanceStyle(const std::shared_ptr<POActionAppearance>& appearance, int tableViewStyle)
{
    // Only classes the shell registered are made by name, and never the dismiss button: a
    // bulletin must not dress one of its own actions as the dismiss action.
    if (appearance && appearance->viewClassName() && FNClassRegistry::hasClass(*appearance->viewClassName())) {
        auto button = FNInstantiateClassNamed<_PWTableViewCellActionButton>(*appearance->viewClassName());
        if (button && !std::dynamic_pointer_cast<HTTableViewCellDismissActionButton>(button)) {
            button->_configureWithStyle(tableViewStyle);
            return button;
        }
    }
    return HTTableViewCellActionButton::actionButtonWithStyle(tableViewStyle);
}

void HTNotificationRowActionFactory::_updateSeparatorsForDismissButtonIsFirstIsLast(
    const std::shared_ptr<HTTableViewCellDismissActionButton>& button, bool isFirst, bool isLast) const
{
    button->setSeparatorClass(separatorClass_);
    button->setDrawsTopSeparator(isFirst && exteriorDismissActionSeparators_);
    button->setDrawsBottomSeparator(!isLast || exteriorDismissActionSeparators_);
}
