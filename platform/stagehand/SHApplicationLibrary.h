#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHApplicationLibraryObserver.h"
#include "stagehand/SHApplicationPlaceholder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FNCancellable;
class FNQueue;
class SHApplicationInfo;
class SHApplicationLibraryPreInstallClient;
class SHApplicationInfoCache;

// Makes the information object of one application; the shell names its own subclass.
using SHApplicationInfoFactory = std::function<std::shared_ptr<SHApplicationInfo>()>;

// A download the installer plays on the main run loop (so on the virtual clock in tests): its
// placeholder waits, then gains a step of progress every interval, installs (phase 1) and at last
// becomes the application whose bundle the information describes.
struct SHApplicationDownload {
    std::string bundleIdentifier;
    std::string displayName;
    std::uint32_t installType = SHApplicationPlaceholderInstallTypeStoreNew;
    // The bundle's folder name (without ".app") and its information.
    std::string folderName;
    FNValue infoDictionary;
    int steps = 4;
    double stepInterval = 1.0;
    // Progress stops there and the download fails (state 4); at or above 1, it never fails.
    double failsAt = 2.0;
};

// The applications installed on the device: every bundle in "/Applications" whose information
// loads, and the shell's own bundle, and the placeholders of those being downloaded. It reads the
// folder when made and again on a rescan, telling its observers on a queue of its own what was
// added, changed, removed or demoted since, and which placeholders came or were cancelled. A
// bundle whose information is bad is left out with a log line; the others still load.
class SHApplicationLibrary : public FNObject {
public:
    explicit SHApplicationLibrary(SHApplicationInfoFactory factory = {});

    // Made on first use with the factory set then.
    static std::shared_ptr<SHApplicationLibrary> sharedInstance();
    // Starts making the shared library, reading its applications, on a thread of its own, so that
    // the caller goes on with other work meanwhile; whatever needs the shared library waits for it.
    // Nothing when it is made or being made.
    static void prepareSharedInstance();
    // Names the information class of the shared library. When the library was already made (a
    // URL resolved before the shell's registry existed), it reads its applications again with
    // the new class, so the order of the two never matters; a maker of the class it has changes
    // nothing.
    static void setSharedApplicationInfoFactory(SHApplicationInfoFactory factory);
    // The next sharedInstance makes a new library.
    static void resetSharedInstanceForTesting();

    // In the order of their folders' names, the shell's own bundle last. Any thread.
    std::vector<std::shared_ptr<SHApplicationInfo>> allInstalledApplications() const;
    std::shared_ptr<SHApplicationInfo> installedApplicationWithBundleIdentifier(const std::string& bundleIdentifier) const;

    // The placeholders of applications being downloaded, in the order they came.
    std::vector<std::shared_ptr<SHApplicationPlaceholder>> allPlaceholders() const;
    std::shared_ptr<SHApplicationPlaceholder> placeholderWithBundleIdentifier(const std::string& bundleIdentifier) const;

    void addObserver(const std::shared_ptr<SHApplicationLibraryObserver>& observer);
    void removeObserver(const SHApplicationLibraryObserver* observer);

    // Reads the applications again and tells the observers of the differences: removed first,
    // then modified, then added. On the calling thread.
    void rescan();

    // Removes the application's bundle on the library's queue; the completion runs there once the
    // removal is done, with whether it was installed. The observers hear of the removal first.
    void uninstallApplication(const std::string& bundleIdentifier, const std::function<void(bool)>& completion);
    // Keeps the bundle but offers it no longer as an application; the observers hear of it.
    void demoteApplication(const std::string& bundleIdentifier);

    // The installer's side, as the store and the sync with a computer drive it.
    // A placeholder for the application (again, if one exists: the observers hear of it as added).
    std::shared_ptr<SHApplicationPlaceholder> addPlaceholder(const std::string& bundleIdentifier,
                                                             const std::string& displayName, std::uint32_t installType);
    // Drops the placeholder and its download; the observers hear of it as cancelled.
    void cancelPlaceholder(const std::string& bundleIdentifier);
    // Writes the bundle and drops the placeholder: the observers hear of an added application.
    void finishPlaceholder(const std::string& bundleIdentifier, const std::string& folderName, const FNValue& infoDictionary);
    // Plays the download (a placeholder at once, its steps on the main run loop); the
    // placeholder's pause and prioritize requests stop and resume it, cancel ends it.
    std::shared_ptr<SHApplicationPlaceholder> beginDownload(const SHApplicationDownload& download);
    bool isUsingNetwork() const;

    // An installer on the device: writes a bundle with the information into
    // "/Applications/<name>.app", gives it the next bundle sequence number and rescans.
    void installApplicationBundle(const std::string& folderName, const FNValue& infoDictionary);
    // Removes the application's bundle and rescans.
    void removeApplicationForTesting(const std::string& bundleIdentifier);

private:
    using Infos = SHApplicationLibraryObserver::Infos;
    using Placeholders = SHApplicationLibraryObserver::Placeholders;
    struct Download;
    Infos readInstalledApplications() const;
    // The installer's record of bundle sequence numbers ("SequenceNumbers.plist"), by identifier.
    static std::string sequenceNumbersPath();
    static void noteBundleWrittenForIdentifier(const std::string& bundleIdentifier);
    // Replaces the information class and reads every application again with it.
    void _setInfoFactory(SHApplicationInfoFactory factory);
    // Replaced: the information each modified one had before.
    void notify(const Infos& removed, const Infos& replaced, const Infos& modified, const Infos& added);
    // On the library's queue, to every observer.
    void tellObservers(std::function<void(SHApplicationLibraryObserver&, SHApplicationLibrary&)> tell);
    // Tells the pre-install clients first; the other observers hear only once every client has
    // called its completion, and the library's later reports wait behind them.
    using Preparation = std::function<void(SHApplicationLibraryPreInstallClient&, SHApplicationLibrary&, std::function<void()>)>;
    void tellPreparersThenObservers(Preparation prepare,
                                    std::function<void(SHApplicationLibraryObserver&, SHApplicationLibrary&)> tell);
    void handlePlaceholderRequest(const std::shared_ptr<SHApplicationPlaceholder>& placeholder,
                                  SHApplicationPlaceholder::Request request);
    void scheduleDownloadStep(const std::string& bundleIdentifier);
    void playDownloadStep(const std::string& bundleIdentifier);
    void updateNetworkUsage();
    // Takes the applications as the library's, their index with them; the mutex is held.
    void _setApplications(Infos applications);

    SHApplicationInfoFactory factory_;
    // What the bundles held at the last load, kept across boots; one load at a time uses it.
    const std::shared_ptr<SHApplicationInfoCache> infoCache_;
    mutable std::mutex loadMutex_;
    mutable std::mutex mutex_;
    Infos applications_;
    // The applications by bundle identifier, the first of each: a lookup is one step among
    // a thousand applications, not a walk.
    std::unordered_map<std::string_view, std::shared_ptr<SHApplicationInfo>> applicationsByIdentifier_;
    std::set<std::string> demoted_;
    Placeholders placeholders_;
    std::map<std::string, std::shared_ptr<Download>> downloads_;
    bool usingNetwork_ = false;
    const std::shared_ptr<FNQueue> queue_;
    FNWeakCollection<SHApplicationLibraryObserver> observers_;
};
