/*
 * Stands in for the pairing service by writing each request on an open connection to one
 * process-wide recorder, which the process state reset clears together with the refusal switch.
 */
#include "pairing/LDPairingConnection.h"

#include "foundation/FNProcessState.h"

#include <atomic>

namespace {

std::atomic<bool> refusesConnections{false};

const FNProcessStateReset kResetPairing([] {
    refusesConnections = false;
    LDPairingConnection::recorder().clear();
});

} // namespace

std::shared_ptr<LDPairingConnection> LDPairingConnection::open()
{
    // A refused open leaves no record. The switch is read only here, so connections already open
    // keep working.
    if (refusesConnections)
        return nullptr;
    recorder().record("open");
    return std::make_shared<LDPairingConnection>();
}

void LDPairingConnection::removeValue(const std::string& domain, const std::string& key)
{
    recorder().record("removeValue", {FNValue(domain), FNValue(key)});
}

void LDPairingConnection::disconnect()
{
    recorder().record("disconnect");
}

void LDPairingConnection::setRefusesConnectionsForSimulation(bool refuses)
{
    refusesConnections = refuses;
}

FNCallRecorder& LDPairingConnection::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
