#pragma once

#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>

class FNCancellable;
class FNExtensionConnection;

// Shows, inside a user-notification alert's sheet, what an extension's process draws (the layer
// archive it encodes), as tall as the extension asks. Main thread.
class HTAlertExtensionContentViewController : public PWViewController {
public:
    // How long the sheet waits for the extension to ask for a height before it takes the
    // picture's own.
    static constexpr double kHeightRequestWait = 1.0;

    explicit HTAlertExtensionContentViewController(std::shared_ptr<FNExtensionConnection> connection);
    ~HTAlertExtensionContentViewController() override;

    // Answers once, on the main queue, with the height the extension asked for, or the picture's
    // own size when it asks none in time; later requests resize the content.
    void getPreferredContentSizeWithReplyBlock(std::function<void()> reply);
    const std::shared_ptr<FNExtensionConnection>& connection() const { return connection_; }

    // PWViewController
    void loadView() override;

private:
    void heightRequested(double height);
    void answer();

    const std::shared_ptr<FNExtensionConnection> connection_;
    std::optional<double> requestedHeight_;
    std::function<void()> reply_;
    std::shared_ptr<FNCancellable> wait_;
};
