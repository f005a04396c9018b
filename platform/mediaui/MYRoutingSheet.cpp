/*
 * Offers the available routes as an action sheet and reports back once a choice is made. The alert
 * held while the sheet is up doubles as the mark that one is showing, so it is cleared on each way
 * out, by a choice or by dismissal.
 */
#include "mediaui/MYRoutingSheet.h"

#include "toolkit/PWAlertController.h"

#include <utility>

MYRoutingSheet::MYRoutingSheet(int itemType)
    : itemType_(itemType), routing_(std::make_shared<MYRoutingController>("Route Sheet"))
{
}

MYRoutingSheet::~MYRoutingSheet()
{
    dismiss();
}

void MYRoutingSheet::showInViewWithCompletion(const std::shared_ptr<PWView>&, std::function<void()> completion)
{
    // A second call while the sheet is up is dropped whole: its completion is not kept and does
    // not run.
    if (alert_)
        return;
    completion_ = std::move(completion);
    alert_ = PWAlertController::alertControllerWithTitleMessagePreferredStyle("Skycast", "", PWAlertController::kStyleActionSheet);
    // Weak, since the sheet owns the alert and the alert's actions hold these handlers.
    std::weak_ptr<MYRoutingSheet> weakSelf = std::static_pointer_cast<MYRoutingSheet>(shared_from_this());
    const auto routes = routing_->availableRoutes();
    for (std::size_t index = 0; index < routes.size(); ++index)
        alert_->addAction({routes[index].routeName, PWAlertAction::Default, [weakSelf, index](const PWAlertAction&) {
                               if (auto self = weakSelf.lock()) {
                                   self->routing_->pickRouteAtIndex(static_cast<int>(index));
                                   self->_choiceMade();
                               }
                           }});
    alert_->addAction({"Cancel", PWAlertAction::Cancel, [weakSelf](const PWAlertAction&) {
                           if (auto self = weakSelf.lock())
                               self->_choiceMade();
                       }});
    alert_->presentAnimated(true);
}

void MYRoutingSheet::_choiceMade()
{
    // The completion may release the last outside reference, so the object is kept alive until
    // this method returns.
    auto keep = shared_from_this();
    alert_ = nullptr;
    if (auto completion = std::exchange(completion_, nullptr))
        completion();
}

void MYRoutingSheet::dismiss()
{
    completion_ = nullptr;
    if (auto alert = std::exchange(alert_, nullptr))
        alert->dismissAnimated(false);
}

bool MYRoutingSheet::isShown() const
{
    return alert_ && alert_->isPresented();
}
