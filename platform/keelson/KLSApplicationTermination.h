#pragma once

#include <functional>
#include <string>

// Ending a group of applications (1 those in the background, 2 all of them) for a termination
// reason. The call is recorded; the server hands the group to whoever runs the application
// processes, installed once by the device's process side.
void KLSTerminateApplicationGroupForReasonAndReportWithDescription(int group, int reason, bool report,
                                                                    const std::string& description);

using KLSApplicationGroupTerminator = std::function<void(int group, int reason, bool report, const std::string& description)>;
// Installs the terminator unless one is installed already.
void KLSSetApplicationGroupTerminatorIfUnset(KLSApplicationGroupTerminator terminator);
