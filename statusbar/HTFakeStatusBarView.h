#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWStatusBarStyleRequest;

// A status bar the shell draws itself, over pictures of applications and while transitions hide
// the real one: its orientation, style and breadcrumb texts.
class HTFakeStatusBarView : public PWView {
public:
    using PWView::PWView;

    bool persistentAnimationsEnabled() const { return persistentAnimationsEnabled_; }
    void setPersistentAnimationsEnabled(bool flag) { persistentAnimationsEnabled_ = flag; }
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }
    void setOverrideBreadcrumbTitleSecondaryTitle(const std::string& title, const std::string& secondaryTitle)
    {
        breadcrumbTitle_ = title;
        breadcrumbSecondaryTitle_ = secondaryTitle;
    }
    const std::string& overrideBreadcrumbTitle() const { return breadcrumbTitle_; }
    const std::string& overrideBreadcrumbSecondaryTitle() const { return breadcrumbSecondaryTitle_; }
    const std::shared_ptr<PWStatusBarStyleRequest>& styleRequest() const { return styleRequest_; }
    void setStyleRequest(std::shared_ptr<PWStatusBarStyleRequest> request) { styleRequest_ = std::move(request); }
    // Takes the double-height state from the style request again.
    void forceUpdateDoubleHeightStatus() { ++doubleHeightUpdates_; }
    unsigned doubleHeightUpdates() const { return doubleHeightUpdates_; }

private:
    bool persistentAnimationsEnabled_ = true;
    int orientation_ = 1;
    std::string breadcrumbTitle_;
    std::string breadcrumbSecondaryTitle_;
    std::shared_ptr<PWStatusBarStyleRequest> styleRequest_;
    unsigned doubleHeightUpdates_ = 0;
};
