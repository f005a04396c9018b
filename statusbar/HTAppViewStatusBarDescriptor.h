#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// How an application view's status bar is to be drawn: forced hidden, and the breadcrumb texts
// back to the application the user came from.
class HTAppViewStatusBarDescriptor : public FNObject {
public:
    static std::shared_ptr<HTAppViewStatusBarDescriptor> statusBarDescriptorWithForceHidden(bool forceHidden)
    {
        auto descriptor = std::make_shared<HTAppViewStatusBarDescriptor>();
        descriptor->forcedHidden_ = forceHidden;
        return descriptor;
    }

    bool isForcedHidden() const { return forcedHidden_; }
    const std::string& breadcrumbTitle() const { return breadcrumbTitle_; }
    void setBreadcrumbTitle(const std::string& title) { breadcrumbTitle_ = title; }
    const std::string& breadcrumbSecondaryTitle() const { return breadcrumbSecondaryTitle_; }
    void setBreadcrumbSecondaryTitle(const std::string& title) { breadcrumbSecondaryTitle_ = title; }

private:
    bool forcedHidden_ = false;
    std::string breadcrumbTitle_;
    std::string breadcrumbSecondaryTitle_;
};
