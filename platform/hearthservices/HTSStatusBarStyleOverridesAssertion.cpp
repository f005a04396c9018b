/*
 * Simulates the status-bar server within the process: one shared Server keeps the refusal flag,
 * the call log and the list of acquired assertions. An accepted acquisition marks the assertion
 * valid, keeps its invalidation handler and takes a registry hold. It ends by invalidate(), by the
 * server or by destruction, and only the server's way runs the invalidation handler. All three
 * test valid_ first, so one that has already ended is not recorded as ended again.
 */
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"

#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

struct Server {
    bool refuses = false;
    FNCallRecorder recorder;
    // Weak references in order of acquisition, so the list does not keep an assertion alive once
    // its owners drop it. An invalidated one may still be listed, which is why heldAssertions()
    // also tests isValid().
    std::vector<std::weak_ptr<HTSStatusBarStyleOverridesAssertion>> held;
};

Server& server()
{
    static Server shared;
    return shared;
}

const FNProcessStateReset kResetServer([] {
    server().refuses = false;
    server().recorder.clear();
    server().held.clear();
});

} // namespace

HTSStatusBarStyleOverridesAssertion::HTSStatusBarStyleOverridesAssertion(std::uint32_t styleOverrides, std::int32_t pid,
                                                                         bool exclusive, bool showsWhenForeground)
    : styleOverrides_(styleOverrides), pid_(pid), exclusive_(exclusive), showsWhenForeground_(showsWhenForeground)
{
}

HTSStatusBarStyleOverridesAssertion::~HTSStatusBarStyleOverridesAssertion()
{
    if (valid_)
        server().recorder.record("invalidate", {styleOverrides_});
}

void HTSStatusBarStyleOverridesAssertion::acquireWithHandlerInvalidationHandler(std::function<void(bool)> handler,
                                                                               std::function<void()> invalidationHandler)
{
    // Recorded before the decision, so refused attempts show up in the log too.
    server().recorder.record("acquire", {styleOverrides_});
    const bool acquired = !server().refuses;
    if (acquired) {
        valid_ = true;
        invalidationHandler_ = std::move(invalidationHandler);
        hold_ = FNHoldRegistry::hold("status bar style override", FNFormat("%u", styleOverrides_),
                                     FNFormat("pid %d", pid_));
        // shared_from_this() needs the assertion to be owned by a shared_ptr already.
        server().held.push_back(std::static_pointer_cast<HTSStatusBarStyleOverridesAssertion>(shared_from_this()));
    }
    // The answer is copied into the block, so the handler may still hear true for an assertion
    // that was invalidated before the main queue got to it.
    if (handler)
        FNQueue::main()->async([handler = std::move(handler), acquired] { handler(acquired); });
}

void HTSStatusBarStyleOverridesAssertion::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    hold_.reset();
    invalidationHandler_ = nullptr;
    server().recorder.record("invalidate", {styleOverrides_});
}

void HTSStatusBarStyleOverridesAssertion::endFromServer()
{
    if (!valid_)
        return;
    // The handler is moved out first because invalidate() clears it. It runs last, so it finds the
    // assertion already invalid and a nested invalidate() returns at once.
    auto handler = std::move(invalidationHandler_);
    invalidate();
    if (handler)
        handler();
}

void HTSStatusBarStyleOverridesAssertion::setRefusesAcquisitions(bool refuses)
{
    server().refuses = refuses;
}

void HTSStatusBarStyleOverridesAssertion::invalidateAllFromServer()
{
    // Emptying the list first means that an assertion acquired by a handler goes into the new
    // list: it neither disturbs this loop nor is ended by it.
    auto held = std::exchange(server().held, {});
    for (const auto& weak : held) {
        if (auto assertion = weak.lock())
            assertion->endFromServer();
    }
}

std::vector<FNRecordedCall> HTSStatusBarStyleOverridesAssertion::serverCalls()
{
    return server().recorder.calls();
}

std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertion>> HTSStatusBarStyleOverridesAssertion::heldAssertions()
{
    std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertion>> held;
    for (const auto& weak : server().held)
        if (auto assertion = weak.lock(); assertion && assertion->isValid())
            held.push_back(assertion);
    return held;
}
