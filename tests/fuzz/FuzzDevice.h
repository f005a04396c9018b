#pragma once

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTemporaryDevice.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// One input as a file on a device of its own, read through the shell's real path. Every piece of
// process-wide state goes back after it, so no input changes what the next one sees; the readers'
// refusals are kept from the terminal, which would slow the run.
class FuzzDevice {
public:
    FuzzDevice(const std::string& devicePath, const std::uint8_t* data, std::size_t size)
    {
        FNLogSetMinimumLevel(FNLogLevel::Fault);
        device_.write(devicePath, std::string(reinterpret_cast<const char*>(data), size));
    }
    ~FuzzDevice() { FNProcessState::resetForTesting(); }
    FuzzDevice(const FuzzDevice&) = delete;
    FuzzDevice& operator=(const FuzzDevice&) = delete;

private:
    FNTemporaryDevice device_;
};
