#pragma once

#include "toolkit/PWViewController.h"

#include <memory>

class PWImageView;
class PWScrollView;

// The regulatory information page the welcome screen's information button opens: the device's
// regulatory picture in a scroll view between the status bar and the notification list's inset.
class HTStewardRegulatoryInfoViewController : public PWViewController {
public:
    const std::shared_ptr<PWImageView>& regulatoryImageView() const { return regulatoryImageView_; }
    const std::shared_ptr<PWScrollView>& containerView() const { return containerView_; }

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<PWImageView> regulatoryImageView_;
    std::shared_ptr<PWScrollView> containerView_;
};
