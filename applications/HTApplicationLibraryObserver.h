#pragma once

#include "foundation/FNObject.h"
#include "stagehand/SHApplicationLibraryObserver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class SHApplicationLibrary;

// Told, on the main thread inside the workspace events of the library observer, of the
// applications installed, updated, removed and demoted.
class HTApplicationLifecycleObserver {
public:
    using Infos = SHApplicationLibraryObserver::Infos;
    virtual ~HTApplicationLifecycleObserver() = default;
    virtual void applicationsAdded(const Infos& infos) = 0;
    virtual void applicationsModified(const Infos& infos) = 0;
    virtual void applicationsRemoved(const Infos& infos) = 0;
    virtual void applicationsDemoted(const Infos& infos) = 0;
};

// Told, on the main thread, of the placeholders the library adds, cancels and finishes.
class HTApplicationPlaceholderLifecycleObserver {
public:
    using Placeholders = SHApplicationLibraryObserver::Placeholders;
    virtual ~HTApplicationPlaceholderLifecycleObserver() = default;
    virtual void applicationPlaceholdersAdded(const Placeholders& placeholders) = 0;
    virtual void applicationPlaceholdersCancelled(const Placeholders& placeholders) = 0;
    virtual void applicationPlaceholdersInstalled(const Placeholders& placeholders) = 0;
    virtual void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) = 0;
};

// The shell's one observer of the application library. It moves every report from the library's
// queue to the main thread, keeps the current placeholders, sorts installed bundles into finished
// placeholders and new applications, and hands application changes on inside named workspace
// events, so that they never interleave with a running display transition.
class HTApplicationLibraryObserver : public FNObject, public SHApplicationLibraryObserver {
public:
    // Observes the library (the shared one when none is given) from creation on.
    static std::shared_ptr<HTApplicationLibraryObserver> withLibrary(std::shared_ptr<SHApplicationLibrary> library = nullptr);
    static std::shared_ptr<HTApplicationLibraryObserver> sharedInstance();
    ~HTApplicationLibraryObserver() override;

    const std::shared_ptr<SHApplicationLibrary>& appLibrary() const { return appLibrary_; }
    // Unordered.
    Placeholders placeholders() const;

    // Null is ignored; an observer is held once, strongly.
    void addApplicationLifecycleObserver(const std::shared_ptr<HTApplicationLifecycleObserver>& observer);
    void removeApplicationLifecycleObserver(const HTApplicationLifecycleObserver* observer);
    void addPlaceholderLifecycleObserver(const std::shared_ptr<HTApplicationPlaceholderLifecycleObserver>& observer);
    void removePlaceholderLifecycleObserver(const HTApplicationPlaceholderLifecycleObserver* observer);

    // The shell's own cancellation of a download (main thread): reported as the library would.
    void notePlaceholderCancelled(const std::string& bundleIdentifier);

    // SHApplicationLibraryObserver
    void applicationLibraryDidAddPlaceholders(SHApplicationLibrary& library, const Placeholders& placeholders) override;
    void applicationLibraryDidCancelPlaceholders(SHApplicationLibrary& library, const Placeholders& placeholders) override;
    void applicationLibraryDidAddApplications(SHApplicationLibrary& library, const Infos& infos) override;
    void applicationLibraryDidReplaceApplicationsWithApplications(SHApplicationLibrary& library, const Infos& old,
                                                                  const Infos& replacements) override;
    void applicationLibraryDidRemoveApplications(SHApplicationLibrary& library, const Infos& infos) override;
    void applicationLibraryDidDemoteApplications(SHApplicationLibrary& library, const Infos& infos) override;
    void applicationLibraryNetworkUsageDidChange(SHApplicationLibrary& library, bool usingNetwork) override;

private:
    explicit HTApplicationLibraryObserver(std::shared_ptr<SHApplicationLibrary> library);
    using ApplicationChange = void (HTApplicationLifecycleObserver::*)(const Infos&);

    // Main thread: finished placeholders leave the table; the rest are new applications.
    void sortApplications(const Infos& infos, Placeholders& installed, Infos& added);
    void cancelPlaceholders(const Placeholders& placeholders);
    // Queues the named event that tells installed placeholders, then the application change.
    void queueApplicationEvent(const std::string& name, Placeholders installed, Infos infos, ApplicationChange change);

    std::shared_ptr<SHApplicationLibrary> appLibrary_;
    std::map<std::string, std::shared_ptr<SHApplicationPlaceholder>> placeholdersByBundleID_;
    std::vector<std::shared_ptr<HTApplicationLifecycleObserver>> applicationObservers_;
    std::vector<std::shared_ptr<HTApplicationPlaceholderLifecycleObserver>> placeholderObservers_;
};
