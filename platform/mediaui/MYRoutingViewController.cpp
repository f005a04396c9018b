/*
 * Keeps a column of buttons, one for each available route, and rebuilds it whole when the view
 * loads or the routing controller reports a change. Rows stand in route order, so a row's index is
 * also the index handed back to the routing controller on a tap. New rows have empty frames until
 * the layout pass stacks them.
 */
#include "mediaui/MYRoutingViewController.h"

#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <utility>

MYRoutingViewController::MYRoutingViewController(int itemType)
    : itemType_(itemType), routing_(std::make_shared<MYRoutingController>("Route List"))
{
    setPreferredContentSize({320, 240});
}

std::shared_ptr<MYRoutingViewController> MYRoutingViewController::make(int itemType)
{
    // The delegate needs a shared pointer to the controller, which cannot be had inside its
    // constructor. A controller built without make() is not set as the delegate here.
    auto controller = std::make_shared<MYRoutingViewController>(itemType);
    controller->routing_->setDelegate(controller);
    return controller;
}

void MYRoutingViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    view()->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.97, 1));
    _reloadRows();
}

void MYRoutingViewController::_reloadRows()
{
    // A change that comes before the view loads is not lost, as viewDidLoad() reads the routes
    // afresh.
    if (!isViewLoaded())
        return;
    for (const auto& row : rows_)
        row->removeFromSuperview();
    rows_.clear();
    const auto routes = routing_->availableRoutes();
    const auto picked = routing_->pickedRoute();
    std::weak_ptr<MYRoutingViewController> weakSelf = std::static_pointer_cast<MYRoutingViewController>(shared_from_this());
    for (std::size_t index = 0; index < routes.size(); ++index) {
        auto row = std::make_shared<PWButton>(FNRect{});
        std::string title = routes[index].routeName;
        if (allowMirroring_ && routes[index].isWirelessDisplay)
            title += " (Mirroring)";
        // The check goes on last, in front: a picked wireless display named Den reads "✓ Den
        // (Mirroring)" when mirroring is allowed.
        if (picked && *picked == routes[index])
            title = "\u2713 " + title;
        row->setTitleForState(title, 0);
        row->setTitleColorForState(PWColor::colorWithWhiteAlpha(0, 1), 0);
        row->addTargetActionForControlEvents(
            shared_from_this(),
            [weakSelf, index](const std::shared_ptr<PWControl>&) {
                if (auto self = weakSelf.lock())
                    self->routing_->pickRouteAtIndex(static_cast<int>(index));
            },
            PWControlEventTouchUpInside);
        view()->addSubview(row);
        rows_.push_back(row);
    }
    view()->setNeedsLayout();
}

void MYRoutingViewController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    double y = bounds.origin.y;
    for (const auto& row : rows_) {
        row->setFrame(FNRect::make(bounds.origin.x, y, bounds.size.width, kRowHeight));
        y += kRowHeight;
    }
    PWViewController::viewDidLayoutSubviews();
}

void MYRoutingViewController::routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&)
{
    _reloadRows();
}
