/*
 * Shows the picture an extension supplies and sizes it to the height the extension asks for. The
 * first size is held back until a height arrives or a wait runs out, whichever comes first, and
 * the reply is then called once. Later heights resize the content directly and make the enclosing
 * sheet lay itself out again.
 */
#include "alerts/HTAlertExtensionContentViewController.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNExtension.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/_PWLYPackageView.h"

#include <utility>

HTAlertExtensionContentViewController::HTAlertExtensionContentViewController(std::shared_ptr<FNExtensionConnection> connection)
    : connection_(std::move(connection))
{
}

HTAlertExtensionContentViewController::~HTAlertExtensionContentViewController()
{
    // The connection is shared and may outlive the controller, so both the pending wait and the
    // handler are withdrawn.
    if (wait_)
        wait_->cancel();
    connection_->setHeightRequestHandler(nullptr);
}

void HTAlertExtensionContentViewController::loadView()
{
    std::shared_ptr<PWView> content;
    if (auto archive = connection_->layerArchive()) {
        // The completion writes to a local by reference, so this relies on it running before the
        // load call returns.
        _PWLYPackageView::loadPackageViewWithDataPublishedObjectViewClassMapCompletion(
            *archive, FNValue(), [&](const std::shared_ptr<_PWLYPackageView>& view, const std::optional<FNError>& error) {
                if (error)
                    FNLog("The extension's picture cannot be shown (%@)", error->description);
                content = view;
            });
    }
    // With no archive or no loaded picture an empty view is installed, so the controller still has
    // one.
    setView(content ? content : std::make_shared<PWView>());
}

void HTAlertExtensionContentViewController::getPreferredContentSizeWithReplyBlock(std::function<void()> reply)
{
    // Stored before the handler is installed, so a height that comes at once finds the reply
    // waiting.
    reply_ = std::move(reply);
    // The controller owns the connection, so a strong capture in its handler could keep both alive
    // for good.
    std::weak_ptr<HTAlertExtensionContentViewController> weakSelf =
        std::static_pointer_cast<HTAlertExtensionContentViewController>(shared_from_this());
    connection_->setHeightRequestHandler([weakSelf](double height, const std::string&) {
        if (auto self = weakSelf.lock())
            self->heightRequested(height);
    });
    // An extension that never asks must not keep the alert from showing.
    wait_ = FNQueue::main()->asyncAfter(kHeightRequestWait, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->answer();
    });
}

void HTAlertExtensionContentViewController::heightRequested(double height)
{
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // negative heights. Zero is accepted.
    if (!(height >= 0) || height > _PWLYPackageView::kMaximumCoordinate) {
        FNLog("The extension asked for a height of %@; it is ignored", height);
        return;
    }
    // Recorded before answer() runs, because that is where the height is read.
    requestedHeight_ = height;
    if (reply_) {
        answer();
        return;
    }
    setPreferredContentSize({preferredContentSize().width, height});
    // The sheet holding the content lays itself out again.
    for (auto view = this->view()->superview(); view; view = view->superview())
        if (auto sheet = std::dynamic_pointer_cast<PWAlertView>(view)) {
            sheet->preferredContentSizeDidChange();
            break;
        }
}

void HTAlertExtensionContentViewController::answer()
{
    // The reply is taken out before it is called, so the height and the wait cannot both trigger
    // it.
    auto reply = std::exchange(reply_, nullptr);
    if (!reply)
        return;
    if (wait_)
        std::exchange(wait_, nullptr)->cancel();
    const FNSize own = view()->bounds().size;
    // A 270 by 100 view with a requested height of 180 prefers 270 by 180; with no request it
    // keeps 270 by 100. The size is set before the reply, so the caller can read it there.
    setPreferredContentSize({own.width, requestedHeight_.value_or(own.height)});
    reply();
}
