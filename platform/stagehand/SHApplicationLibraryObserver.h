#pragma once

#include <memory>
#include <vector>

class SHApplicationInfo;

// What is told of the applications the application library installs, updates and removes.
class SHApplicationLibraryObserver {
public:
    using Infos = std::vector<std::shared_ptr<SHApplicationInfo>>;
    virtual ~SHApplicationLibraryObserver() = default;

    virtual void applicationsAdded(const Infos& infos) { (void)infos; }
    virtual void applicationsModified(const Infos& infos) { (void)infos; }
    virtual void applicationsRemoved(const Infos& infos) { (void)infos; }
    // Still installed, no longer offered as applications.
    virtual void applicationsDemoted(const Infos& infos) { (void)infos; }
};
