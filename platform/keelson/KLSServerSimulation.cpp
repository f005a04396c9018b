#include "keelson/KLSServerSimulation.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSBacklight.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "keelson/KLSUserEventTimer.h"

#include <algorithm>

KLSServerSimulation::KLSServerSimulation()
    : userEventTimer_(std::make_shared<KLSUserEventTimer>()), backlight_(std::make_shared<KLSBacklight>()),
      proximity_(std::make_shared<KLSProximitySimulation>()),
      input_(std::make_shared<KLSInputSimulation>(userEventTimer_, proximity_)),
      orientation_(std::make_shared<KLSOrientationSimulation>()), switches_(std::make_shared<KLSSwitchesSimulation>()),
      display_(std::make_shared<KLSDisplaySimulation>()),
      applicationStates_(std::make_shared<KLSApplicationStateSimulation>())
{
}

KLSServerSimulation::~KLSServerSimulation()
{
    userEventTimer_->invalidate();
}

namespace {

// Started by the first call made to it, so its idle clock counts from the clock of the shell that
// talks to it; let go with the rest of the process's state, so the next shell meets a server just
// started rather than one kept over, stamped by whatever clock was installed when it was let go.
FNProcessWide<KLSServerSimulation>& runningServer()
{
    static FNProcessWide<KLSServerSimulation> server;
    return server;
}

} // namespace

std::shared_ptr<KLSServerSimulation> KLSServerSimulation::sharedInstance()
{
    return runningServer().get();
}

std::shared_ptr<KLSServerSimulation> KLSServerSimulation::runningInstance()
{
    return runningServer().getIfMade();
}

std::shared_ptr<KLSServerSimulation> KLSServerSimulation::recordingCall(std::string name,
                                                                        std::vector<FNValue> arguments)
{
    std::shared_ptr<KLSServerSimulation> server = sharedInstance();
    server->recordCall(std::move(name), std::move(arguments));
    return server;
}

void KLSServerSimulation::resetForTesting()
{
    userEventTimer_->resetForTesting();
    backlight_->resetForTesting();
    proximity_->resetForTesting();
    input_->resetForTesting();
    orientation_->resetForTesting();
    switches_->resetForTesting();
    display_->resetForTesting();
    applicationStates_->resetForTesting();
    calls_.clear();
}

void KLSServerSimulation::recordCall(std::string name, std::vector<FNValue> arguments)
{
    calls_.record(std::move(name), std::move(arguments));
}

std::vector<KLSServerCall> KLSServerSimulation::callsForTesting() const
{
    return calls_.calls();
}

std::vector<KLSServerCall> KLSServerSimulation::callsNamedForTesting(std::string_view name) const
{
    return calls_.callsNamed(name);
}

void KLSServerSimulation::clearCallsForTesting()
{
    calls_.clear();
}
