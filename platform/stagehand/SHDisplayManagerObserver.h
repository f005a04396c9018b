#pragma once

#include <memory>

class SHDisplayManager;
class SHSDisplay;

// What the display manager tells those watching it, on the main queue: displays coming and
// going. Every operation is optional.
class SHDisplayManagerObserver {
public:
    virtual ~SHDisplayManagerObserver() = default;

    // Right before the display joins connectedDisplays.
    virtual void displayManagerWillConnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                                  const std::shared_ptr<SHSDisplay>& display)
    {
        (void)manager, (void)display;
    }
    // Right after it joined connectedDisplays.
    virtual void displayManagerDidConnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                                 const std::shared_ptr<SHSDisplay>& display)
    {
        (void)manager, (void)display;
    }
    // After it left connectedDisplays.
    virtual void displayManagerDidDisconnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                                    const std::shared_ptr<SHSDisplay>& display)
    {
        (void)manager, (void)display;
    }
};
