#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// A connection to the device's pairing service, which keeps values by domain and key for the
// computers the device syncs with. The simulated service keeps nothing; it can refuse connections,
// and records every request.
class LDPairingConnection : public FNObject {
public:
    // Nothing while the service refuses connections.
    static std::shared_ptr<LDPairingConnection> open();
    void removeValue(const std::string& domain, const std::string& key);
    void disconnect();

    static void setRefusesConnectionsForSimulation(bool refuses);
    static FNCallRecorder& recorder();
};
