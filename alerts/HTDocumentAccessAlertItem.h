#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>
#include <string>

class FNFileCoordinator;
class FNObject;
class FNTimer;
class PWActivityIndicatorView;

// Shown while the shell waits to read a document another process is still writing or
// downloading: a spinner until the file's progress is unpublished, and a Cancel that gives up the
// wait. It comes up only when the wait lasts.
class HTDocumentAccessAlertItem : public HTAlertItem {
public:
    HTDocumentAccessAlertItem(std::string url, std::shared_ptr<FNFileCoordinator> fileCoordinator);
    ~HTDocumentAccessAlertItem() override;

    const std::string& url() const { return url_; }
    const std::shared_ptr<FNFileCoordinator>& fileCoordinator() const { return fileCoordinator_; }
    // Shows the item after the interval; nothing when it is already scheduled.
    void scheduleToShowWithTimeInterval(double interval);
    // The timer that will show the item; whoever ends the wait first invalidates it.
    const std::shared_ptr<FNTimer>& timer() const { return timer_; }
    const std::shared_ptr<PWActivityIndicatorView>& activityIndicator() const { return indicator_; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void _activateAlertItem();
    void downloadEnded();
    void removeSubscriber();

    std::string url_;
    std::shared_ptr<FNFileCoordinator> fileCoordinator_;
    std::shared_ptr<FNTimer> timer_;
    std::shared_ptr<FNObject> subscriber_;
    std::shared_ptr<PWActivityIndicatorView> indicator_;
};
