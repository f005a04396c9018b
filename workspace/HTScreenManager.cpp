/*
 * Binds a connected screen to at most one registered handler and tells that handler when the
 * screen comes and goes. Screens reach _updateHandlerForConnectionToScreen both from the connect
 * notification and from the pass in addConnectionHandler, and the map of bound screens stops a
 * bound one from being offered again. A disconnect drops the binding but leaves the recorded
 * display.
 */
#include "workspace/HTScreenManager.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"

std::shared_ptr<HTScreenManager> HTScreenManager::sharedInstance()
{
    // _start runs once make_shared has returned, because self() relies on shared_from_this, which
    // needs an owning shared_ptr and would throw in the constructor.
    static FNProcessWide<HTScreenManager> shared([] {
        auto manager = std::make_shared<HTScreenManager>();
        manager->_start();
        return manager;
    });
    return shared.get();
}

void HTScreenManager::_start()
{
    // Only displays are recorded here; binding waits until addConnectionHandler offers these
    // screens.
    for (const auto& screen : PWScreen::screens())
        _recordDisplayOfScreen(screen);
    auto center = FNNotificationCenter::defaultCenter();
    std::weak_ptr<HTScreenManager> weakSelf = self();
    center->addObserverForName(weakSelf, PWScreenDidConnectNotification, nullptr, nullptr,
                               [weakSelf](const std::shared_ptr<FNNotification>& notification) {
                                   if (auto self = weakSelf.lock())
                                       self->_screenDidConnect(notification);
                               });
    center->addObserverForName(weakSelf, PWScreenDidDisconnectNotification, nullptr, nullptr,
                               [weakSelf](const std::shared_ptr<FNNotification>& notification) {
                                   if (auto self = weakSelf.lock())
                                       self->_screenDidDisconnect(notification);
                               });
}

void HTScreenManager::addConnectionHandler(const std::shared_ptr<HTScreenConnectionHandler>& handler)
{
    FN_ASSERT(handler != nullptr, "handler must be valid");
    handlers_.push_back(handler);
    // Handlers that refused a still unbound screen earlier are asked about it again here, ahead of
    // the new one.
    for (const auto& screen : PWScreen::screens())
        _updateHandlerForConnectionToScreen(screen);
}

std::shared_ptr<SHSDisplay> HTScreenManager::lastDisplayForScreen(const std::shared_ptr<PWScreen>& screen) const
{
    FN_ASSERT(screen != nullptr, "screen must be valid");
    return lastDisplayForScreenWithID(screen->_integerDisplayID());
}

std::shared_ptr<SHSDisplay> HTScreenManager::lastDisplayForScreenWithID(std::uint32_t screenID) const
{
    auto found = screenIDToLastDisplayMap_.find(screenID);
    return found == screenIDToLastDisplayMap_.end() ? nullptr : found->second;
}

void HTScreenManager::_recordDisplayOfScreen(const std::shared_ptr<PWScreen>& screen)
{
    // A screen without a display keeps its earlier entry, so null never replaces a known display.
    if (auto display = SHDisplayManager::displayForScreen(screen))
        screenIDToLastDisplayMap_[screen->_integerDisplayID()] = display;
}

void HTScreenManager::_screenDidConnect(const std::shared_ptr<FNNotification>& notification)
{
    auto screen = std::dynamic_pointer_cast<PWScreen>(notification->object());
    if (!screen)
        return;
    // Recorded first, so a handler asked in the next call can already look up the screen's
    // display.
    _recordDisplayOfScreen(screen);
    _updateHandlerForConnectionToScreen(screen);
}

void HTScreenManager::_updateHandlerForConnectionToScreen(const std::shared_ptr<PWScreen>& screen)
{
    const std::uint32_t screenID = screen->_integerDisplayID();
    if (screenIDToHandlerMap_.contains(screenID))
        return;
    // A handler may add another while it is asked.
    const auto handlers = handlers_;
    for (const auto& handler : handlers) {
        if (!handler->screenManagerShouldBindConnectionHandlerToScreen(self(), screen))
            continue;
        // Bound before the event is sent, so a handler that calls addConnectionHandler from it is
        // not offered the same screen again.
        screenIDToHandlerMap_[screenID] = handler;
        handler->screenManagerDidTriggerConnectionHandlerEventForScreen(self(), HTScreenConnectionHandlerEventConnect, screen);
        return;
    }
}

void HTScreenManager::_screenDidDisconnect(const std::shared_ptr<FNNotification>& notification)
{
    auto screen = std::dynamic_pointer_cast<PWScreen>(notification->object());
    if (!screen)
        return;
    auto bound = screenIDToHandlerMap_.find(screen->_integerDisplayID());
    if (bound == screenIDToHandlerMap_.end())
        return;
    // Copied out because erase invalidates the iterator. The screen already counts as unbound
    // while the handler hears of the disconnect.
    auto handler = bound->second;
    screenIDToHandlerMap_.erase(bound);
    handler->screenManagerDidTriggerConnectionHandlerEventForScreen(self(), HTScreenConnectionHandlerEventDisconnect, screen);
}
