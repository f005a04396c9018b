#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// System information by name and the process table, as the kernel answers them to the shell. The
// device is simulated, so both hold what the simulated services and tests put there; besides
// that, the process table always knows this process.

// The string value of a name ("kern.wakereason"); nothing for a name that holds no value.
std::optional<std::string> KNSysctlStringByName(std::string_view name);
// Sets a name's value; nothing removes it.
void KNSetSysctlStringForSimulation(const std::string& name, std::optional<std::string> value);

// Looks a process up by its identifier. False when the lookup itself fails (an identifier that
// cannot name a process: negative); true otherwise, with the process's command name, or nothing
// when no process has that identifier.
bool KNLookupProcessByIdentifier(int processIdentifier, std::optional<std::string>* command);
// The whole table as (process identifier, command name), read as the kernel hands it out: its size
// first, then the entries. Nothing when a read fails (the simulation's switch below).
std::optional<std::vector<std::pair<int, std::string>>> KNCopyProcessTable();
void KNSetProcessTableReadFailsForSimulation(bool fails);
// Adds a process to the table; no command removes it.
void KNSetProcessForSimulation(int processIdentifier, std::optional<std::string> command);
// Back to an empty table (this process aside) and no values.
void KNResetSystemInformationForTesting();
