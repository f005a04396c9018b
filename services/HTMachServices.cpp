#include "services/HTMachServices.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "ports/MPPort.h"
#include "ports/MPServerSource.h"
#include "ports/MPServerTable.h"

#include <limits>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace {

constexpr std::uint32_t kServiceQueueLimit = 16;

struct ServiceLoops {
    std::mutex mutex;
    std::vector<std::weak_ptr<FNRunLoop>> loops;
    // Set by a stop, so a thread that starts late ends at once instead of serving unstoppably.
    bool stopped = false;
};

// Never destroyed: the shell object stops the threads from its destructor, which may run among
// the exit handlers after function statics are gone.
ServiceLoops& serviceLoops()
{
    static ServiceLoops* const loops = new ServiceLoops;
    return *loops;
}

// A test's end (or the process's) stops the threads, so none serves into the next shell.
const FNProcessStateReset kStopServiceThreads([] { HTStopMachServiceThreads(); });

// Registers the name and adds its server source to the calling thread's loop in the common modes.
bool serve(const char* name, const std::shared_ptr<const MPServerTable>& table, bool limitQueue)
{
    auto port = MPBootstrap::registerName(name);
    if (!port) {
        FNLogError("Unable to register the service %s", name);
        return false;
    }
    if (limitQueue)
        port->setQueueLimit(kServiceQueueLimit);
    FNRunLoop::current()->addSourceForMode(MPServerSource::make(table, std::move(port), 0), kFNRunLoopCommonModes);
    return true;
}

int runServiceThread(const char* name, const std::shared_ptr<const MPServerTable>& table)
{
    auto loop = FNRunLoop::current();
    {
        std::lock_guard lock(serviceLoops().mutex);
        if (serviceLoops().stopped)
            return 0;
        serviceLoops().loops.push_back(loop);
    }
    if (!serve(name, table, true))
        return 0;
    FNRunLoopRunResult result;
    do {
        // One handled message per turn, so each reply's data goes with its turn.
        result = loop->runInMode(kFNRunLoopDefaultMode, std::numeric_limits<double>::max(), true);
    } while (result != FNRunLoopRunResult::Finished && result != FNRunLoopRunResult::Stopped);
    return 0;
}

} // namespace

void HTStartMachServices()
{
    {
        std::lock_guard lock(serviceLoops().mutex);
        serviceLoops().stopped = false;
    }
    serve(kHTMainServiceName, HTMainMachServiceTable(), true);
    serve(kHTBlockableServiceName, HTMainMachServiceTable(), true);
    serve(kHTWatchdogServiceName, HTWatchdogMachServiceTable(), false);
}

int HTBackgroundAppServicesThreadMain(void*)
{
    return runServiceThread(kHTBackgroundAppServiceName, HTBackgroundMachServiceTable());
}

int HTIconGenerationThreadMain(void*)
{
    pthread_setname_np(pthread_self(), std::string(kHTIconGenerationServiceName).substr(0, 15).c_str());
    return runServiceThread(kHTIconGenerationServiceName, HTIconGenerationMachServiceTable());
}

void HTStopMachServiceThreads()
{
    std::vector<std::weak_ptr<FNRunLoop>> loops;
    {
        std::lock_guard lock(serviceLoops().mutex);
        serviceLoops().stopped = true;
        loops.swap(serviceLoops().loops);
    }
    for (const auto& weakLoop : loops)
        if (auto loop = weakLoop.lock())
            loop->stop();
}
