#pragma once

#include "foundation/FNValue.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class SHApplicationPlaceholder;

// Told of a placeholder's changes, on whichever thread the installer makes them; held weakly.
class SHApplicationPlaceholderObserver {
public:
    virtual ~SHApplicationPlaceholderObserver() = default;
    virtual void placeholderPercentCompleteDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) {}
    virtual void placeholderCancellabilityDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) {}
    virtual void placeholderPausabilityDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) {}
    virtual void placeholderInstallStateDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) {}
    virtual void placeholderInstallPhaseDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) {}
    virtual void placeholderDidChangeSignificantly(const std::shared_ptr<SHApplicationPlaceholder>&) {}
};

// Install states and phases of a placeholder as the installer reports them.
enum : int {
    SHApplicationPlaceholderInstallStateWaiting = 0,
    SHApplicationPlaceholderInstallStateDownloading = 1,
    SHApplicationPlaceholderInstallStatePaused = 2,
    SHApplicationPlaceholderInstallStateFailed = 4,
};
enum : int {
    SHApplicationPlaceholderInstallPhaseLoading = 0,
    SHApplicationPlaceholderInstallPhaseInstalling = 1,
};
// Install types: 1 bought in the store, 3 a new application from the store (0 anything else).
enum : std::uint32_t {
    SHApplicationPlaceholderInstallTypeOther = 0,
    SHApplicationPlaceholderInstallTypeStore = 1,
    SHApplicationPlaceholderInstallTypeStoreNew = 3,
};

// An application the installer is bringing onto the device: its identity, progress and state,
// which the installer (the application library's downloads) sets, and the requests the shell may
// make of it. Equal placeholders stand for the same bundle identifier. Thread-safe.
class SHApplicationPlaceholder : public FNObject {
public:
    enum class Request { Cancel, Pause, Prioritize };
    using RequestHandler = std::function<void(const std::shared_ptr<SHApplicationPlaceholder>&, Request)>;

    SHApplicationPlaceholder(std::string bundleIdentifier, std::string displayName, std::uint32_t installType);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& displayName() const { return displayName_; }
    std::uint32_t installType() const { return installType_; }
    using FNObject::isEqual;
    bool isEqual(const SHApplicationPlaceholder& other) const { return bundleIdentifier_ == other.bundleIdentifier_; }

    double percentComplete() const;
    int installState() const;
    int installPhase() const;
    bool isPausable() const;
    bool isCancellable() const;
    bool isRestricted() const;
    // The picture the installer shows for the application while it comes (PNG data; empty while
    // it has none, and then whatever the device has of the bundle stands in).
    FNData iconArtwork() const;

    // The shell's requests, handed to whoever installs the application (nothing without one).
    void cancel();
    void pause();
    void prioritize();

    void addObserver(const std::shared_ptr<SHApplicationPlaceholderObserver>& observer);
    void removeObserver(const SHApplicationPlaceholderObserver* observer);

    // The installer's side; each change that is one tells the observers.
    void setRequestHandler(RequestHandler handler);
    void setPercentComplete(double percent);
    void setInstallState(int state);
    void setInstallPhase(int phase);
    void setPausable(bool pausable);
    void setCancellable(bool cancellable);
    void setRestricted(bool restricted);
    // A new picture is a significant change.
    void setIconArtwork(FNData artwork);
    void noteChangedSignificantly();

    std::string description() const override;

private:
    std::shared_ptr<SHApplicationPlaceholder> self();
    void request(Request request);
    // Sets the field under the lock and tells the observers when it changed.
    template <typename T>
    void change(T& field, T value, void (SHApplicationPlaceholderObserver::*tell)(const std::shared_ptr<SHApplicationPlaceholder>&));

    const std::string bundleIdentifier_;
    const std::string displayName_;
    const std::uint32_t installType_;
    mutable std::mutex mutex_;
    double percentComplete_ = 0;
    int installState_ = SHApplicationPlaceholderInstallStateWaiting;
    int installPhase_ = SHApplicationPlaceholderInstallPhaseLoading;
    bool pausable_ = true;
    bool cancellable_ = true;
    bool restricted_ = false;
    FNData iconArtwork_;
    RequestHandler requestHandler_;
    FNWeakCollection<SHApplicationPlaceholderObserver> observers_;
};
