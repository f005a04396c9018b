#pragma once

#include "toolkit/PWViewController.h"

#include <memory>

class HTAlertItem;

// The controller through which an alert item's current sheet is presented over another
// controller's view: its view dims what lies under it and holds the sheet centred. Main thread.
class HTAlertItemSheetController : public PWViewController {
public:
    explicit HTAlertItemSheetController(const std::shared_ptr<HTAlertItem>& item);

    std::shared_ptr<HTAlertItem> alertItem() const { return item_.lock(); }

    // PWViewController
    void loadView() override;

private:
    std::weak_ptr<HTAlertItem> item_;
};
