#include "keelson/KLSServerSimulation.h"

#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSBacklight.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "keelson/KLSUserEventTimer.h"

#include <algorithm>

std::string KLSServerCall::description() const
{
    std::string text = name + "(";
    for (std::size_t index = 0; index < arguments.size(); ++index)
        text += (index ? ", " : "") + arguments[index].description();
    return text + ")";
}

void PrintTo(const KLSServerCall& call, std::ostream* stream)
{
    *stream << call.description();
}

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

std::shared_ptr<KLSServerSimulation> KLSServerSimulation::sharedInstance()
{
    // Never destroyed: brightness transactions and overlays may reach it while the process ends.
    static auto* server = new std::shared_ptr<KLSServerSimulation>(std::make_shared<KLSServerSimulation>());
    return *server;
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
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void KLSServerSimulation::recordCall(std::string name, std::vector<FNValue> arguments)
{
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(arguments)});
}

std::vector<KLSServerCall> KLSServerSimulation::callsForTesting() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<KLSServerCall> KLSServerSimulation::callsNamedForTesting(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    std::vector<KLSServerCall> calls;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(calls),
                 [&](const KLSServerCall& call) { return call.name == name; });
    return calls;
}

void KLSServerSimulation::clearCallsForTesting()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}
