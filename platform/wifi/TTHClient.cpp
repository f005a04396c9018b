/*
 * Simulates a tethering service as one process-wide state that clients read and change through
 * free functions. A client is a mere token: a null one reads the state as off and cannot set it.
 * Changes made through a client and by the service itself meet in TTHServiceSetGlobalServiceState,
 * which posts the notification.
 */
#include "wifi/TTHClient.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

struct TTHClient {};

namespace {

struct TTHServiceState {
    bool acceptsClients = true;
    std::int32_t state = kTTHServiceStateOff;
};

TTHServiceState& tetheringService()
{
    static auto* service = new TTHServiceState;
    return *service;
}

const FNProcessStateReset kResetTetheringService([] { tetheringService() = TTHServiceState{}; });

} // namespace

TTHClientRef TTHClientCreate()
{
    return tetheringService().acceptsClients ? std::make_shared<TTHClient>() : nullptr;
}

std::int32_t TTHClientGetGlobalServiceState(const TTHClientRef& client)
{
    return client ? tetheringService().state : kTTHServiceStateOff;
}

bool TTHClientSetGlobalServiceState(const TTHClientRef& client, std::int32_t state)
{
    if (!client || (state != kTTHServiceStateOff && state != kTTHServiceStateOn))
        return false;
    TTHServiceSetGlobalServiceState(state);
    return true;
}

void TTHClientDestroy(TTHClientRef& client)
{
    client = nullptr;
}

void TTHServiceSetAcceptsClients(bool accepts)
{
    tetheringService().acceptsClients = accepts;
}

void TTHServiceSetGlobalServiceState(std::int32_t state)
{
    // Setting the current state again posts nothing. The new state is stored before posting, so an
    // observer that reads it back sees the new value.
    if (tetheringService().state == state)
        return;
    tetheringService().state = state;
    FNNotificationCenter::defaultCenter()->postNotificationName(TTHGlobalServiceStateChangedNotification);
}

const char* TTHClientGetDynamicStoreKey(const TTHClientRef& client)
{
    return client ? kTTHDynamicStoreKey : nullptr;
}
