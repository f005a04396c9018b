#pragma once

#include "notificationcenter/HTNCColumnViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTWidgetHandlingNCColumnViewController;
class HTWidgetViewController;

// Names the order of a widget column's top-level items (the Today model).
class HTWidgetHandlingNCColumnViewControllerDelegate {
public:
    virtual ~HTWidgetHandlingNCColumnViewControllerDelegate() = default;
    virtual std::vector<std::string> orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
        const HTWidgetHandlingNCColumnViewController& column) = 0;
};

// A notification-centre column of widget rows for one group: the Widgets page, and the base of the
// Today page. It keeps the identifier order its delegate names and carries the widgets' delegate.
// Main thread only.
class HTWidgetHandlingNCColumnViewController : public HTNCColumnViewController, public HTNotificationCenterWidgetHost {
public:
    static constexpr const char* kWidgetGroup = "WidgetGroup";

    virtual std::string _representedGroup() const { return kWidgetGroup; }

    std::shared_ptr<HTWidgetHandlingNCColumnViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // A new delegate is asked at once for the identifier order.
    void setDelegate(const std::shared_ptr<HTWidgetHandlingNCColumnViewControllerDelegate>& delegate);
    const std::vector<std::string>& topLevelInterfaceItemIdentifierOrder() const { return topLevelInterfaceItemIdentifierOrder_; }
    void reloadSortOrder() override;

    // The widget filed under the identifier among the column's rows, or none.
    std::shared_ptr<HTWidgetViewController> widgetWithIdentifier(const std::string& identifier) const;
    // With request handling off: forgets the order, asks for it again, reloads the table and hands
    // the column to the block. Nothing happens without a block.
    void invalidateDataAndRepopulateWithBlock(const std::function<void(const std::shared_ptr<HTWidgetHandlingNCColumnViewController>&)>& block);

    // HTNotificationCenterWidgetHost
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const override { return widgetDelegate_.lock(); }
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate) override { widgetDelegate_ = delegate; }
    // HTModeViewControllerContentProviding
    bool canRemoveViewOnDismissal(const HTModeViewController&) const override { return false; }

private:
    std::vector<std::string> topLevelInterfaceItemIdentifierOrder_;
    std::weak_ptr<HTWidgetViewControllerDelegate> widgetDelegate_;
    std::weak_ptr<HTWidgetHandlingNCColumnViewControllerDelegate> delegate_;
};
