#pragma once

#include "core/HTWindow.h"

class HTBulletinWindowController;

// The secure window banners, modal bulletins and the notification centre slide into. It turns
// with the interface, and catches touches only on what it shows, so the screen below stays usable.
class HTBulletinWindow : public HTWindow {
public:
    // With a scene, so that others (an alert over it) can host what it shows.
    HTBulletinWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<PWViewController> rootViewController,
                     const std::shared_ptr<HTBulletinWindowController>& controller, std::shared_ptr<SHScene> scene = nullptr);

    static bool ht_autorotates() { return true; }
    bool _isSecure() const override { return true; }
    // Only while the controller has clients that want the window key.
    bool _canBecomeKeyWindow() const;

    // PWView
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

private:
    std::weak_ptr<HTBulletinWindowController> controller_;
};
