#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// How an application view's status bar is to be drawn: forced hidden, and the breadcrumb texts
// back to the application the user came from.
class HTAppViewStatusBarDescriptor : public FNObject {
public:
    explicit HTAppViewStatusBarDescriptor(bool forceHidden = false) : forceHidden_(forceHidden) {}
    static std::shared_ptr<HTAppViewStatusBarDescriptor> statusBarDescriptorWithForceHidden(bool forceHidden)
    {
        return std::make_shared<HTAppViewStatusBarDescriptor>(forceHidden);
    }

    bool isForcedHidden() const { return forceHidden_; }
    void setForceHidden(bool flag) { forceHidden_ = flag; }
    const std::string& breadcrumbTitle() const { return breadcrumbTitle_; }
    void setBreadcrumbTitle(const std::string& title) { breadcrumbTitle_ = title; }
    const std::string& breadcrumbSecondaryTitle() const { return breadcrumbSecondaryTitle_; }
    void setBreadcrumbSecondaryTitle(const std::string& title) { breadcrumbSecondaryTitle_ = title; }

    std::string debugDescription() const override;

private:
    bool forceHidden_;
    std::string breadcrumbTitle_;
    std::string breadcrumbSecondaryTitle_;
};
