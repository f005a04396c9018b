#pragma once

#include <memory>

class MPServerTable;

// The shell's five named services.
inline constexpr char kHTMainServiceName[] = "com.varnel.hearth.services";
inline constexpr char kHTBlockableServiceName[] = "com.varnel.hearth.blockableservices";
inline constexpr char kHTWatchdogServiceName[] = "com.varnel.hearth.watchdogserver";
inline constexpr char kHTBackgroundAppServiceName[] = "com.varnel.hearth.backgroundappservices";
inline constexpr char kHTIconGenerationServiceName[] = "com.varnel.hearth.icongeneration";

// Registers the two main-table services and the watchdog on the main run loop; main thread, once.
void HTStartMachServices();
// Entry points of the two service threads: each serves its table on its own run loop until the
// loop is stopped, and answers 0. The argument is ignored.
int HTBackgroundAppServicesThreadMain(void* unused);
int HTIconGenerationThreadMain(void* unused);
// Stops the service threads' run loops (the process is going, or a test ends).
void HTStopMachServiceThreads();

// The message tables.
std::shared_ptr<const MPServerTable> HTMainMachServiceTable();
std::shared_ptr<const MPServerTable> HTWatchdogMachServiceTable();
std::shared_ptr<const MPServerTable> HTBackgroundMachServiceTable();
std::shared_ptr<const MPServerTable> HTIconGenerationMachServiceTable();
