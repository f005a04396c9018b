/*
 * Delays an alert with a one-shot timer, then shows a spinner while it listens for the end of the
 * progress published for a file. Timer and progress blocks hold the item weakly, so neither keeps
 * it alive, and the destructor ends both.
 */
#include "alerts/HTDocumentAccessAlertItem.h"

#include "alerts/HTAlertItemsController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileCoordinator.h"
#include "foundation/FNProgress.h"
#include "foundation/FNTimer.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWAlertView.h"

namespace {

constexpr int kGreySpinnerStyle = 2;

} // namespace

HTDocumentAccessAlertItem::HTDocumentAccessAlertItem(std::string url, std::shared_ptr<FNFileCoordinator> fileCoordinator)
    : url_(std::move(url)), fileCoordinator_(std::move(fileCoordinator))
{
    // The checks read the members because the parameters have already been moved from.
    FN_PARAMETER_ASSERT_TEXT(!url_.empty(), "url");
    FN_PARAMETER_ASSERT_TEXT(fileCoordinator_ != nullptr, "fileCoordinator");
}

HTDocumentAccessAlertItem::~HTDocumentAccessAlertItem()
{
    if (timer_)
        timer_->invalidate();
    removeSubscriber();
}

void HTDocumentAccessAlertItem::scheduleToShowWithTimeInterval(double interval)
{
    if (timer_)
        return;
    std::weak_ptr<HTDocumentAccessAlertItem> weak = std::static_pointer_cast<HTDocumentAccessAlertItem>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(interval, false, [weak](FNTimer&) {
        if (auto item = weak.lock())
            item->_activateAlertItem();
    });
}

void HTDocumentAccessAlertItem::_activateAlertItem()
{
    if (timer_)
        timer_->invalidate();
    // Clearing the timer lets the item be scheduled again. A timer merely invalidated from outside
    // still blocks scheduling.
    timer_ = nullptr;
    HTAlertItemsController::sharedInstance()->activateAlertItem(std::static_pointer_cast<HTAlertItem>(shared_from_this()));
}

void HTDocumentAccessAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("DOCUMENT_ACCESS_TITLE"));
    sheet->setMessage(localizedString("DOCUMENT_ACCESS_WAITING_MESSAGE"));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("DOCUMENT_ACCESS_CANCEL")));
    indicator_ = std::make_shared<PWActivityIndicatorView>(kGreySpinnerStyle);
    indicator_->startAnimating();
    sheet->setAccessoryView(indicator_);
    // Configuring may happen more than once; an earlier subscription is removed before its token
    // is overwritten, or it could no longer be removed.
    removeSubscriber();
    std::weak_ptr<HTDocumentAccessAlertItem> weak = std::static_pointer_cast<HTDocumentAccessAlertItem>(shared_from_this());
    // The outer block runs when progress is published and hands back the block to run when it is
    // unpublished.
    subscriber_ = FNProgress::addSubscriberForFileURLUsingBlock(url_, [weak](const auto&) -> FNProgress::UnpublishingHandler {
        return [weak] {
            if (auto item = weak.lock())
                item->downloadEnded();
        };
    });
}

void HTDocumentAccessAlertItem::downloadEnded()
{
    // A further unpublishing after the first finds no subscriber and changes nothing.
    if (!subscriber_)
        return;
    if (indicator_)
        indicator_->stopAnimating();
    removeSubscriber();
}

void HTDocumentAccessAlertItem::removeSubscriber()
{
    // The member is emptied before the call, so the same token is never removed twice.
    if (subscriber_)
        FNProgress::removeSubscriber(std::exchange(subscriber_, nullptr));
}

void HTDocumentAccessAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index)
{
    // Only Cancel stops the file coordinator; the item is told of the dismissal for whichever
    // button was clicked.
    if (index == sheet->cancelButtonIndex())
        fileCoordinator_->cancel();
    buttonDismissed();
}
