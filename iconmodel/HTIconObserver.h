#pragma once

#include <memory>

class HTIcon;

// Told on the main thread when an icon's image, accessories (badge, label, progress) or
// permission to launch changed; every operation is optional.
class HTIconObserver {
public:
    virtual ~HTIconObserver() = default;

    virtual void iconImageDidUpdate(const std::shared_ptr<HTIcon>& icon) { (void)icon; }
    virtual void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) { (void)icon; }
    virtual void iconLaunchEnabledDidChange(const std::shared_ptr<HTIcon>& icon) { (void)icon; }
};
