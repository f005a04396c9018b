#pragma once

class SHWindowContextManager;

// What a scene's window-context manager tells those waiting for the client's windows, on the
// main thread. Every operation is optional.
class SHWindowContextManagerObserver {
public:
    virtual ~SHWindowContextManagerObserver() = default;

    // The client ordered in its first context; it is not yet among the manager's contexts.
    virtual void windowContextManagerWillStartTrackingContexts(SHWindowContextManager& manager) { (void)manager; }
    // The client ordered out its last context.
    virtual void windowContextManagerDidStopTrackingContexts(SHWindowContextManager& manager) { (void)manager; }
};
