#pragma once

#include "toolkit/PWViewController.h"

#include <memory>

class PWActivityIndicatorView;
class PWLabel;

// The content of the verifying-update alert: a grey spinner beside one bold line saying the update
// is being verified, centred together in a 270 x 70 point view.
class HTSoftwareUpdateVerifyingUpdateAlertViewController : public PWViewController {
public:
    static constexpr double kWidth = 270;
    static constexpr double kHeight = 70;

    const std::shared_ptr<PWActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<PWLabel>& label() const { return label_; }

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<PWActivityIndicatorView> activityIndicator_;
    std::shared_ptr<PWLabel> label_;
};
