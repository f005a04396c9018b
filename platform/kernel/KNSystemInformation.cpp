/*
 * Answers named string values and process lookups from one in-memory state that the simulation
 * functions fill. Every access to that state takes its mutex, and results are copies, so a later
 * change does not alter what a caller already holds. This process needs no entry: its identifier
 * and command name come from the running program at each query.
 */
#include "kernel/KNSystemInformation.h"

#include "foundation/FNProcessState.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

struct SystemInformation {
    std::mutex mutex;
    // The transparent std::less<> lets find take a string_view directly, without building a
    // std::string for the lookup.
    std::map<std::string, std::string, std::less<>> values;
    std::map<int, std::string> processes;
    bool processTableReadFails = false;
};

SystemInformation& information()
{
    // Allocated and never freed, so it stays usable while other static objects are destroyed at
    // exit.
    static auto* state = new SystemInformation;
    return *state;
}

const FNProcessStateReset kResetSystemInformation([] { KNResetSystemInformationForTesting(); });

} // namespace

std::optional<std::string> KNSysctlStringByName(std::string_view name)
{
    auto& state = information();
    std::lock_guard lock(state.mutex);
    auto found = state.values.find(name);
    if (found == state.values.end())
        return std::nullopt;
    return found->second;
}

void KNSetSysctlStringForSimulation(const std::string& name, std::optional<std::string> value)
{
    auto& state = information();
    std::lock_guard lock(state.mutex);
    if (value)
        state.values[name] = std::move(*value);
    else
        state.values.erase(name);
}

bool KNLookupProcessByIdentifier(int processIdentifier, std::optional<std::string>* command)
{
    if (processIdentifier < 0)
        return false;
    std::optional<std::string> name;
    // Checked before the table, so an entry stored under this process's own identifier does not
    // change the answer.
    if (processIdentifier == ::getpid()) {
        name = program_invocation_short_name;
    } else {
        auto& state = information();
        std::lock_guard lock(state.mutex);
        if (auto found = state.processes.find(processIdentifier); found != state.processes.end())
            name = found->second;
    }
    // A null command asks only whether the identifier is valid. An identifier with no process
    // still answers true, and command is then reset to nothing.
    if (command)
        *command = std::move(name);
    return true;
}

std::optional<std::vector<std::pair<int, std::string>>> KNCopyProcessTable()
{
    auto& state = information();
    std::lock_guard lock(state.mutex);
    // This switch affects only the table copy; KNLookupProcessByIdentifier does not consult it.
    if (state.processTableReadFails)
        return std::nullopt;
    std::vector<std::pair<int, std::string>> table;
    table.reserve(state.processes.size() + 1);
    table.emplace_back(::getpid(), program_invocation_short_name);
    // A stored entry for this process would repeat the first row. With own identifier 500 and
    // stored entries 20, 500 and 700, the result is 500, 20, 700: this process first, the others
    // ascending.
    for (const auto& [identifier, command] : state.processes)
        if (identifier != ::getpid())
            table.emplace_back(identifier, command);
    return table;
}

void KNSetProcessTableReadFailsForSimulation(bool fails)
{
    auto& state = information();
    std::lock_guard lock(state.mutex);
    state.processTableReadFails = fails;
}

void KNSetProcessForSimulation(int processIdentifier, std::optional<std::string> command)
{
    auto& state = information();
    std::lock_guard lock(state.mutex);
    if (command)
        state.processes[processIdentifier] = std::move(*command);
    else
        state.processes.erase(processIdentifier);
}

void KNResetSystemInformationForTesting()
{
    auto& state = information();
    std::lock_guard lock(state.mutex);
    // Everything is cleared under one lock, so no reader sees a state that is only partly reset.
    state.values.clear();
    state.processes.clear();
    state.processTableReadFails = false;
}
