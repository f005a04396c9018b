#pragma once

#include "routepicker/MYRoutingController.h"

#include <functional>
#include <memory>

class PWAlertController;
class PWView;

// The routes as a sheet of choices, one a route and a cancel: a choice picks its route, and
// either closes the sheet and runs the completion once. Main thread.
class MYRoutingSheet : public FNObject {
public:
    explicit MYRoutingSheet(int itemType);
    ~MYRoutingSheet() override;

    int itemType() const { return itemType_; }
    void showInViewWithCompletion(const std::shared_ptr<PWView>& view, std::function<void()> completion);
    // Closes the sheet without running the completion.
    void dismiss();
    bool isShown() const;
    const std::shared_ptr<PWAlertController>& alertController() const { return alert_; }

private:
    void _choiceMade();

    const int itemType_;
    std::shared_ptr<MYRoutingController> routing_;
    std::shared_ptr<PWAlertController> alert_;
    std::function<void()> completion_;
};
