#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHApplicationLibraryObserver.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SHApplicationInfo;

// Makes the information object of one application; the shell names its own subclass.
using SHApplicationInfoFactory = std::function<std::shared_ptr<SHApplicationInfo>()>;

// The applications installed on the device: every bundle in "/Applications" whose information
// loads, and the shell's own bundle. It reads the folder when made and again on a rescan, telling
// its observers what was added, changed or removed since. A bundle whose information is bad is
// left out with a log line; the others still load.
class SHApplicationLibrary : public FNObject {
public:
    explicit SHApplicationLibrary(SHApplicationInfoFactory factory = {});

    // Made on first use with the factory set then.
    static std::shared_ptr<SHApplicationLibrary> sharedInstance();
    // Names the information class of the shared library. When the library was already made (a
    // URL resolved before the shell's registry existed), it reads its applications again with
    // the new class, so the order of the two never matters.
    static void setSharedApplicationInfoFactory(SHApplicationInfoFactory factory);
    // The next sharedInstance makes a new library.
    static void resetSharedInstanceForTesting();

    // In the order of their folders' names, the shell's own bundle last. Any thread.
    std::vector<std::shared_ptr<SHApplicationInfo>> allInstalledApplications() const;
    std::shared_ptr<SHApplicationInfo> installedApplicationWithBundleIdentifier(const std::string& bundleIdentifier) const;

    void addObserver(const std::shared_ptr<SHApplicationLibraryObserver>& observer);
    void removeObserver(const SHApplicationLibraryObserver* observer);

    // Reads the applications again and tells the observers of the differences: removed first,
    // then modified, then added. On the calling thread.
    void rescan();

    // Removes the application's bundle; the completion runs once the removal is done, with whether
    // it was installed. The observers hear of the removal first.
    void uninstallApplication(const std::string& bundleIdentifier, const std::function<void(bool)>& completion);

    // Writes a bundle with the information into "/Applications/<name>.app" and rescans.
    void installApplicationForTesting(const std::string& folderName, const FNValue& infoDictionary);
    // Removes the application's bundle and rescans.
    void removeApplicationForTesting(const std::string& bundleIdentifier);

private:
    using Infos = SHApplicationLibraryObserver::Infos;
    Infos readInstalledApplications() const;
    // Replaces the information class and reads every application again with it.
    void _setInfoFactory(SHApplicationInfoFactory factory);
    void notify(const Infos& removed, const Infos& modified, const Infos& added);

    SHApplicationInfoFactory factory_;
    mutable std::mutex mutex_;
    Infos applications_;
    FNWeakCollection<SHApplicationLibraryObserver> observers_;
};
