#pragma once

#include "foundation/FNObject.h"
#include "sentrel/SRNetDevReader.h"

#include <optional>
#include <string>
#include <vector>

// The helper's work: a snapshot of every interface's running totals, published for the analytics
// uploader to pick up.
class SRAnalyticsLaunchpad : public FNObject {
public:
    static constexpr const char* kFileName = "analytics-launchpad";

    // The published form: a header line, the time, then "interface NAME in BYTES PACKETS out BYTES PACKETS".
    static std::string contents(const std::vector<SRInterfaceCounters>& interfaces);

    // Reads the table and publishes the snapshot at the path (nothing: only logged); false with a
    // log line when the table cannot be read or the file not written.
    static bool prepare(const std::string& networkDevicesPath, const std::optional<std::string>& hostPath);
};
