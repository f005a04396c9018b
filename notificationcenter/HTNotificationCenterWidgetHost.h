#pragma once

#include <memory>

class HTWidgetViewControllerDelegate;

// What sits between the notification centre and its widgets hears when the centre is about to
// show or go, and carries the widgets' delegate down to them. Every operation is optional: a
// host that does not care keeps the defaults.
class HTNotificationCenterWidgetHost {
public:
    virtual ~HTNotificationCenterWidgetHost() = default;
    virtual void hostWillPresent() {}
    virtual void hostDidPresent() {}
    virtual void hostWillDismiss() {}
    virtual void hostDidDismiss() {}
    virtual std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const { return nullptr; }
    virtual void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>&) {}
};
