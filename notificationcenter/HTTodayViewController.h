#pragma once

#include "foundation/FNGeometry.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

#include <memory>
#include <string>

class HTTodayViewController;

// What the Today page asks of the layout that holds it.
class HTTodayViewControllerDelegate : public HTWidgetHandlingNCColumnViewControllerDelegate {
public:
    virtual void todayViewControllerVisibleContentIsClipping(const HTTodayViewController&, bool) {}
    virtual std::shared_ptr<PWViewController> presentationContextDefininingViewControllerForTodayViewController(const HTTodayViewController&)
    {
        return nullptr;
    }
};

// The Today page of the notification centre: the widget column of the Today group, whose content
// the two-column layout shifts to start under its separator. Main thread only.
class HTTodayViewController : public HTWidgetHandlingNCColumnViewController {
public:
    static constexpr const char* kTodayGroup = "TodayGroup";

    std::string _representedGroup() const override { return kTodayGroup; }
    std::shared_ptr<HTTodayViewControllerDelegate> _todayViewControllerDelegate() const
    {
        return std::dynamic_pointer_cast<HTTodayViewControllerDelegate>(delegate());
    }

    // The transform of the content view; all zero while there is none.
    FNAffineTransform contentTransform() const;
    void setContentTransform(const FNAffineTransform& transform);
};
