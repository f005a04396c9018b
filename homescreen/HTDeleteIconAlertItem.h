#pragma once

#include "hearthui/HTAlertItem.h"

#include <functional>
#include <memory>

class FNTimer;
class HTIcon;

// The question before an application is deleted from the home screen: the plain, cloud-documents
// or pending-changes wording, then on confirmation the related-data question when the application
// left data with the game or health service, or the deletion itself. A downloading icon's download
// is cancelled instead. Asks the cloud-documents service once, and the health service once, waiting
// for its answer at most 30 s without holding up the main thread.
class HTDeleteIconAlertItem : public HTAlertItem {
public:
    explicit HTDeleteIconAlertItem(std::shared_ptr<HTIcon> icon);
    ~HTDeleteIconAlertItem() override;

    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    // The sheet's button that deletes, and the one that keeps the application.
    static constexpr long kConfirmButtonIndex = 0;
    static constexpr long kCancelButtonIndex = 1;

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void _checkDocumentsInCloudStateIfNeeded();
    void _startCheckingForRelatedExternalDataIfNeeded();
    // Runs the block once the health answer is in, or 30 s after the first wait began.
    void _waitForRelatedDataResponsesIfNeededThen(std::function<void()> then);
    bool _hasRelatedData() const { return appHasVitalisData_ || appHasPlayhallData_; }
    void _noteVitalisAnswer(bool has, const std::optional<std::string>& error);
    void _finishWaitingForVitalis();
    void continueDeletionAfterConfirmation();

    std::shared_ptr<HTIcon> icon_;
    bool checkedDocumentsInCloudState_ = false;
    bool appHasDocumentsInCloud_ = false;
    bool appHasDocumentsWithPendingUpdates_ = false;
    bool askedUserAboutDocumentsInCloud_ = false;
    bool askedUserAboutDocumentsWithPendingUpdates_ = false;
    bool checkedForRelatedData_ = false;
    bool finishedCheckingForRelatedData_ = false;
    bool appHasVitalisData_ = false;
    bool appHasPlayhallData_ = false;
    bool onlyShowingCancelButton_ = false;
    std::shared_ptr<FNTimer> vitalisTimeout_;
    std::function<void()> afterVitalis_;
    // Kept alive while the deletion waits for the health answer, as the queue lets go of a
    // dismissed item.
    std::shared_ptr<HTDeleteIconAlertItem> waitingSelf_;
};
