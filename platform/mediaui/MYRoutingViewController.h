#pragma once

#include "routepicker/MYRoutingController.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <vector>

class PWButton;

// The list of routes to pick from: one row a route, the picked one checked; a tap on a row picks
// its route. Item type 2 lists audio and video routes; with mirroring allowed, routes that can
// show the screen say so. Main thread.
class MYRoutingViewController : public PWViewController, public MYRoutingControllerDelegate {
public:
    static constexpr double kRowHeight = 44;

    explicit MYRoutingViewController(int itemType);
    static std::shared_ptr<MYRoutingViewController> make(int itemType);

    int itemType() const { return itemType_; }
    bool allowMirroring() const { return allowMirroring_; }
    void setAllowMirroring(bool allow) { allowMirroring_ = allow; }
    // The rows in the order of the available routes.
    const std::vector<std::shared_ptr<PWButton>>& routeRows() const { return rows_; }

    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // MYRoutingControllerDelegate
    void routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&) override;

private:
    void _reloadRows();

    const int itemType_;
    bool allowMirroring_ = false;
    std::shared_ptr<MYRoutingController> routing_;
    std::vector<std::shared_ptr<PWButton>> rows_;
};
