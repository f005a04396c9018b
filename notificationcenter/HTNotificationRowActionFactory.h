#pragma once

#include "foundation/FNIndexPath.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "notificationcenter/HTNotificationSeparatorView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTAlertItem;
class HTTableViewCellDismissActionButton;
class POAction;
class POActionAppearance;
class POBulletin;
class PWColor;
class PWTableViewRowAction;
class UESLocalNotification;
class _PWTableViewCellActionButton;

// Builds the buttons a swiped notification row shows: a bulletin's quick actions (three at
// most) and a dismiss button last, or the one dismiss button of an alert item or a snoozed
// alarm. It builds and does not act: every action hands the caller's handler what was chosen.
// One configuration serves the lock-screen list, one every table of the notification centre.
class HTNotificationRowActionFactory : public FNObject {
public:
    using RowActions = std::vector<std::shared_ptr<PWTableViewRowAction>>;
    using BulletinActionHandler = std::function<void(const std::shared_ptr<POAction>& action,
                                                     const std::shared_ptr<FNIndexPath>& indexPath)>;
    using Handler = std::function<void()>;
    // Bulletin action styles: the first plain action, a plain one after it, a destructive one,
    // one that draws itself (its own colour or button class).
    enum BulletinActionStyle : int { Primary = 0, Secondary = 1, Destructive = 2, Custom = 3 };
    static constexpr std::size_t kMaximumSupplementaryActions = 3;

    HTNotificationRowActionFactory(HTNotificationSeparatorClass separatorClass, bool narrowLonelyDismissAction,
                                   bool exteriorDismissActionSeparators);
    static std::shared_ptr<HTNotificationRowActionFactory> lockScreenRowActionFactory();
    static std::shared_ptr<HTNotificationRowActionFactory> notificationCenterRowActionFactory();

    // None for no bulletin; otherwise its quick actions, then the dismiss action.
    std::optional<RowActions> rowActionsForBulletinIsFirstIsLastHandler(const std::shared_ptr<POBulletin>& bulletin, bool isFirst,
                                                                        bool isLast, BulletinActionHandler handler) const;
    // One dismiss action when the item may be dismissed from the lock screen; none otherwise.
    std::optional<RowActions> rowActionsForAlertItemIsFirstIsLastHandler(const std::shared_ptr<HTAlertItem>& alertItem,
                                                                         bool isFirst, bool isLast, Handler handler) const;
    std::optional<RowActions> rowActionsForSnoozedAlarmLocalNotificationIsFirstIsLastHandler(
        const std::shared_ptr<UESLocalNotification>& localNotification, bool isFirst, bool isLast, Handler handler) const;
    // A bulletin that hides its message while the device is locked offers nothing but dismissal then.
    static bool shouldSuppressSupplementaryActionsForPrivacy(const std::shared_ptr<POBulletin>& bulletin);

    const HTNotificationSeparatorClass& separatorClass() const { return separatorClass_; }
    bool shouldUseNarrowWidthForLonelyDismissAction() const { return narrowLonelyDismissAction_; }
    bool shouldUseExteriorDismissActionSeparators() const { return exteriorDismissActionSeparators_; }

    static int _actionButtonStyleForAppearancePrimaryActionExists(const std::shared_ptr<POActionAppearance>& appearance,
                                                                  bool primaryActionExists);
    static bool _isCustomAppearance(const std::shared_ptr<POActionAppearance>& appearance);
    static int _tableViewStyleForBulletinActionStyle(int style);
    std::shared_ptr<PWColor> _backgroundColorForActionStyle(int style) const;
    // The button for the appearance's own class when it names a registered action-button class
    // (never the dismiss button's), else a titled button; either made with the toolkit style.
    static std::shared_ptr<_PWTableViewCellActionButton> _actionButtonForAppearanceStyle(
        const std::shared_ptr<POActionAppearance>& appearance, int tableViewStyle);

private:
    std::shared_ptr<PWTableViewRowAction> _dismissActionForBulletinShouldUseNarrowWidthIsFirstIsLastHandler(
        const std::shared_ptr<POBulletin>& bulletin, bool narrow, bool isFirst, bool isLast,
        const BulletinActionHandler& handler) const;
    std::shared_ptr<PWTableViewRowAction> _rowActionWithPOActionBulletinActionStyleBulletinContextHandler(
        const std::shared_ptr<POAction>& action, int style, const FNValue& context, const BulletinActionHandler& handler) const;
    static std::shared_ptr<PWTableViewRowAction> _rowActionWithPOActionButtonHandler(
        const std::shared_ptr<POAction>& action, std::shared_ptr<_PWTableViewCellActionButton> button,
        const BulletinActionHandler& handler);
    std::optional<RowActions> lonelyDismissActionIsFirstIsLastHandler(bool isFirst, bool isLast, Handler handler) const;
    std::shared_ptr<HTTableViewCellDismissActionButton> dismissButtonIsFirstIsLast(bool narrow, bool isFirst, bool isLast) const;
    void _updateSeparatorsForDismissButtonIsFirstIsLast(const std::shared_ptr<HTTableViewCellDismissActionButton>& button,
                                                        bool isFirst, bool isLast) const;

    const HTNotificationSeparatorClass separatorClass_;
    const bool narrowLonelyDismissAction_;
    const bool exteriorDismissActionSeparators_;
};
