#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class FNQueue;
class SHProcessExitSource;

// A state another process turned on: what turns it on and what turns it off (either may be absent).
class HTDaemonRequest : public FNObject {
public:
    static std::shared_ptr<HTDaemonRequest> requestWithEnablerDisabler(std::function<void()> enabler, std::function<void()> disabler);
    HTDaemonRequest(std::function<void()> enabler, std::function<void()> disabler)
        : enabler_(std::move(enabler)), disabler_(std::move(disabler))
    {
    }
    void dispatchEnablerOnQueue(const std::shared_ptr<FNQueue>& queue) const;
    void dispatchDisablerOnQueue(const std::shared_ptr<FNQueue>& queue) const;

private:
    const std::function<void()> enabler_;
    const std::function<void()> disabler_;
};

// One process's requests, kept while it runs; its exit turns every one of them off.
class HTDaemonContext : public FNObject {
public:
    // Nothing for pid 0 or a pid that runs no process.
    static std::shared_ptr<HTDaemonContext> withPidQueue(std::int32_t pid, const std::shared_ptr<FNQueue>& queue);
    std::int32_t pid() const { return pid_; }
    void addRequestForKey(const std::shared_ptr<HTDaemonRequest>& request, const std::string& key);
    void removeRequestForKey(const std::string& key);
    std::string description() const override;

    explicit HTDaemonContext(std::int32_t pid) : pid_(pid) {}

private:
    void _handleCancelation();

    const std::int32_t pid_;
    std::map<std::string, std::shared_ptr<HTDaemonRequest>> daemonRequests_;
    std::shared_ptr<SHProcessExitSource> dispatchSource_;
};

// Per-process enable and disable requests of other processes, by process and key. The table lives
// on its own serial queue; enablers and disablers run on the main queue. add, remove and
// stateDescription wait for the queue (any thread but the queue itself).
class HTDaemonHandler : public FNObject {
public:
    static bool addRequestForKeyForDaemonPid(const std::shared_ptr<HTDaemonRequest>& request, const std::string& key, std::int32_t pid);
    static void removeRequestForKeyForDaemonPid(const std::string& key, std::int32_t pid);
    static std::string stateDescription();
    // On the queue: the context's process ended or it has no requests left.
    static void noteDaemonCanceled(const std::shared_ptr<HTDaemonContext>& context);
};
