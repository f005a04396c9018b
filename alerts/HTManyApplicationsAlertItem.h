#pragma once

#include "hearthui/HTAlertItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTApplication;

// Asks which of several applications opens a document: at most five are offered, then Cancel.
// The completion hears whether the document went to an application.
class HTManyApplicationsAlertItem : public HTAlertItem {
public:
    using Completion = std::function<void(bool opened)>;
    static constexpr std::size_t kMaximumApplications = 5;

    HTManyApplicationsAlertItem(std::string url, std::vector<std::shared_ptr<HTApplication>> applications,
                                Completion completion);

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    bool openWithApplication(const std::shared_ptr<HTApplication>& application) const;

    std::string url_;
    std::vector<std::shared_ptr<HTApplication>> applications_;
    Completion completion_;
};
