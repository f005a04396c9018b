#pragma once

#include "car/HTAurigaNotificationViewController.h"
#include "core/HTWindow.h"

#include <memory>
#include <string>

class AQScreenBorrowToken;
class HTAurigaScreenFocusController;

// The window of one car screen in which car banners appear, rooted in the car banner list: shown
// with a claim on the car screen's focus while a banner is presented, borrowing the car's screen
// from the vehicle's own interface when the banner asks; hidden, with claim and screen given back,
// once the list is idle. Touches on no banner pass through.
class HTAurigaNotificationWindow : public HTWindow, public HTAurigaNotificationViewControllerDelegate {
public:
    static constexpr const char* kFocusReason = "aurigaNotificationFocus";
    static constexpr float kFocusPriority = 7.0f;

    static std::shared_ptr<HTAurigaNotificationWindow>
    windowWithConfigurationSystemGestureManager(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                               std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager,
                                               std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                                               std::shared_ptr<SHScene> scene = nullptr);
    HTAurigaNotificationWindow(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                               std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager,
                               std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                               std::shared_ptr<SHScene> scene, std::shared_ptr<HTAurigaNotificationViewController> controller);
    ~HTAurigaNotificationWindow() override;

    std::shared_ptr<HTAurigaNotificationViewController> notificationViewController() const;
    const std::shared_ptr<HTAurigaScreenFocusController>& focusController() const { return focusController_; }
    // A claim held in the old controller moves to the new one.
    void setFocusController(std::shared_ptr<HTAurigaScreenFocusController> controller);
    bool isAssertingFocus() const { return assertingFocus_; }
    const std::shared_ptr<AQScreenBorrowToken>& borrowScreenToken() const { return borrowScreenToken_; }

    // PWWindow: only a car banner list may be the root.
    void setRootViewController(const std::shared_ptr<PWViewController>& controller) override;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

    // HTAurigaNotificationViewControllerDelegate
    void notificationViewControllerWillDisplayBannerView(HTAurigaNotificationViewController& controller,
                                                         const std::shared_ptr<HTAurigaBannerCell>& cell) override;
    void notificationViewControllerStateDidChangeFrom(HTAurigaNotificationViewController& controller, std::int32_t previous) override;

private:
    void _releaseBorrowedScreen();
    void _takeFocus();

    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::shared_ptr<HTAurigaScreenFocusController> focusController_;
    std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager_;
    bool assertingFocus_ = false;
    std::shared_ptr<AQScreenBorrowToken> borrowScreenToken_;
};
