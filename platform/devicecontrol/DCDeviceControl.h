#pragma once

#include <cstdint>

// Where another process reaches the running device: the socket of the named ports, a device path,
// and the simulation's own control service beside the shell's services. A control request is
// message kDCControlRequest carrying one out-of-line region, a binary property list dictionary
// whose "command" names what to do; its reply, kDCControlReply, carries the answer the same way:
// "error" holds the reason of a refusal.
inline constexpr char kDCDeviceSocketPath[] = "/tmp/hearth.sock";
inline constexpr char kDCDeviceControlServiceName[] = "com.varnel.simulation.devicecontrol";
inline constexpr std::int32_t kDCControlRequest = 1;
inline constexpr std::int32_t kDCControlReply = 101;
