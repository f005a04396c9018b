#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class FNNotification;
class HTScreenManager;
class PWScreen;
class SHSDisplay;

// Connection events a handler hears for a screen bound to it.
enum HTScreenConnectionHandlerEvent : int {
    HTScreenConnectionHandlerEventConnect = 0,
    HTScreenConnectionHandlerEventDisconnect = 1,
};

// Who takes screens as they connect: offered every screen not yet bound, it answers whether it
// takes it, and hears the connect and, later, the disconnect of each screen it took.
class HTScreenConnectionHandler {
public:
    virtual ~HTScreenConnectionHandler() = default;
    virtual bool screenManagerShouldBindConnectionHandlerToScreen(const std::shared_ptr<HTScreenManager>& manager,
                                                                  const std::shared_ptr<PWScreen>& screen) = 0;
    virtual void screenManagerDidTriggerConnectionHandlerEventForScreen(const std::shared_ptr<HTScreenManager>& manager,
                                                                        HTScreenConnectionHandlerEvent event,
                                                                        const std::shared_ptr<PWScreen>& screen) = 0;
};

// Turns the toolkit's screen connections and disconnections into events for the registered
// handlers, one handler per screen (the first in registration order that takes it), and keeps
// for every screen the scene-server display it last had, so that a handler can still name the
// display of a screen that has just gone. Process-wide; main thread.
class HTScreenManager : public FNObject {
public:
    static std::shared_ptr<HTScreenManager> sharedInstance();

    // Appends the handler (required), then offers it, with the others, every screen already
    // connected and not yet bound.
    void addConnectionHandler(const std::shared_ptr<HTScreenConnectionHandler>& handler);
    // The display the screen (required) had when last seen, kept after it disconnects.
    std::shared_ptr<SHSDisplay> lastDisplayForScreen(const std::shared_ptr<PWScreen>& screen) const;
    std::shared_ptr<SHSDisplay> lastDisplayForScreenWithID(std::uint32_t screenID) const;

    // Records the displays of the current screens and starts observing connections.
    void _start();

private:
    void _screenDidConnect(const std::shared_ptr<FNNotification>& notification);
    void _screenDidDisconnect(const std::shared_ptr<FNNotification>& notification);
    void _recordDisplayOfScreen(const std::shared_ptr<PWScreen>& screen);
    void _updateHandlerForConnectionToScreen(const std::shared_ptr<PWScreen>& screen);
    std::shared_ptr<HTScreenManager> self() { return std::static_pointer_cast<HTScreenManager>(shared_from_this()); }

    std::vector<std::shared_ptr<HTScreenConnectionHandler>> handlers_;
    std::map<std::uint32_t, std::shared_ptr<HTScreenConnectionHandler>> screenIDToHandlerMap_;
    // Never emptied: a screen's display outlives the screen here.
    std::map<std::uint32_t, std::shared_ptr<SHSDisplay>> screenIDToLastDisplayMap_;
};
