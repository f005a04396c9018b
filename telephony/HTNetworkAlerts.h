#pragma once

#include "foundation/FNValue.h"

// Registers the network-lost notice: the telephony service's reselect request shows one notice,
// and service returning without a pending reselection takes it away.
class HTNetworkReselectionAlert {
public:
    static void registerForAlerts();
    static void test();
    static void _NetworkReselect();
    static void _serviceAvailabilityChanged();
};

// Registers the notice for registrations the network rejects with causes 2 to 6.
class HTMobilityManagementAlert {
public:
    static void registerForAlerts();
    static void test();
    static void _RegistrationCallback(const FNValue& info);
};
