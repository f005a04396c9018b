/*
 * Callbacks through which an application library hands its listeners the applications and
 * placeholders that came, went or changed, and whether the network is in use. The bodies are
 * empty, so a listener overrides just the ones it needs. Each call passes the library by
 * reference, so one listener can tell several libraries apart.
 */
#pragma once

#include <memory>
#include <vector>

// Declaring these is enough, as the lists hold shared pointers and the library goes by reference;
// an observer that looks inside one includes its header.
class SHApplicationInfo;
class SHApplicationLibrary;
class SHApplicationPlaceholder;

// What the application library reports of its applications and placeholders, on its own queue.
class SHApplicationLibraryObserver {
public:
    using Infos = std::vector<std::shared_ptr<SHApplicationInfo>>;
    using Placeholders = std::vector<std::shared_ptr<SHApplicationPlaceholder>>;
    virtual ~SHApplicationLibraryObserver() = default;

    virtual void applicationLibraryDidAddApplications(SHApplicationLibrary&, const Infos&) {}
    virtual void applicationLibraryDidReplaceApplicationsWithApplications(SHApplicationLibrary&, const Infos& /*old*/,
                                                                          const Infos& /*replacements*/)
    {
    }
    virtual void applicationLibraryDidRemoveApplications(SHApplicationLibrary&, const Infos&) {}
    // Still installed, no longer offered as applications.
    virtual void applicationLibraryDidDemoteApplications(SHApplicationLibrary&, const Infos&) {}
    virtual void applicationLibraryDidAddPlaceholders(SHApplicationLibrary&, const Placeholders&) {}
    virtual void applicationLibraryDidCancelPlaceholders(SHApplicationLibrary&, const Placeholders&) {}
    virtual void applicationLibraryNetworkUsageDidChange(SHApplicationLibrary&, bool /*usingNetwork*/) {}
};
