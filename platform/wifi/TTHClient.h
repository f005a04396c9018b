#pragma once

#include <cstdint>
#include <memory>

// The tethering service's global state, off and on.
inline constexpr std::int32_t kTTHServiceStateOff = 1022;
inline constexpr std::int32_t kTTHServiceStateOn = 1023;
inline constexpr const char* TTHGlobalServiceStateChangedNotification = "TTHGlobalServiceStateChangedNotification";

// A client of the simulated tethering service. Making one fails (nullptr) while the simulated
// service takes no clients; a new state is posted on the default centre when it changes.
struct TTHClient;
using TTHClientRef = std::shared_ptr<TTHClient>;

TTHClientRef TTHClientCreate();
std::int32_t TTHClientGetGlobalServiceState(const TTHClientRef& client);
// Answers whether the service took the state.
bool TTHClientSetGlobalServiceState(const TTHClientRef& client, std::int32_t state);
void TTHClientDestroy(TTHClientRef& client);

// The simulated service.
void TTHServiceSetAcceptsClients(bool accepts);
void TTHServiceSetGlobalServiceState(std::int32_t state);

// The dynamic-store key under which the tethering service publishes its sharing state (a
// dictionary with "InternalInterfaces" and "Hosts"); nullptr on a client the service refused.
const char* TTHClientGetDynamicStoreKey(const TTHClientRef& client);
inline constexpr const char* kTTHDynamicStoreKey = "State:/Network/Sharing";
