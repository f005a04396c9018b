#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class FNNotificationObservation;
class FNQueue;

// Posted on the default notification centre, with the defaults as object, after a value changed:
// here, or in the file by another writer, read by synchronize.
inline constexpr const char* FNUserDefaultsDidChangeNotification = "FNUserDefaultsDidChangeNotification";
// Its user information: the changed keys, an array of strings, in the order they changed.
inline constexpr const char* FNUserDefaultsChangedKeysKey = "FNUserDefaultsChangedKeys";

// One defaults domain: the values of a domain's binary property list in the device's
// Library/Preferences ("<domain>.plist"), over a registration domain that is never saved.
// Changes are kept here at once and written by synchronize, which runs soon after a change (on the
// main queue, or on a writer queue of its own when the domain writes in the background) and which
// also takes in what other writers put in the file meanwhile. A corrupt file
// is set aside as "<domain>.plist.corrupt", never deleted, and a file that cannot be read is never
// written over.
class FNUserDefaults : public FNObject {
public:
    // A key's value after a change (null when it went), for key observers.
    using KeyObserverBlock = std::function<void(const std::string& key, const FNValue& value)>;

    explicit FNUserDefaults(std::string domain);
    ~FNUserDefaults() override;

    // The shell's own domain "com.varnel.hearth".
    static std::shared_ptr<FNUserDefaults> standardUserDefaults();
    // The device-wide domain ".GlobalPreferences" (languages, locale, time zone). Changes of its
    // locale or languages post FNCurrentLocaleDidChangeNotification, of its time zone
    // FNSystemTimeZoneDidChangeNotification.
    static std::shared_ptr<FNUserDefaults> globalDomain();
    // A new object on the named domain; objects on one domain meet through the file.
    static std::shared_ptr<FNUserDefaults> withDomain(const std::string& domain);

    const std::string& domain() const { return domain_; }
    // The device path of the domain's file.
    std::string filePath() const;

    // The value, else the registered one, else null.
    FNValue objectForKey(std::string_view key) const;
    // A null value removes the key.
    void setObjectForKey(const FNValue& value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void setBoolForKey(bool value, const std::string& key) { setObjectForKey(value, key); }
    void setIntegerForKey(std::int64_t value, const std::string& key) { setObjectForKey(value, key); }
    void setDoubleForKey(double value, const std::string& key) { setObjectForKey(value, key); }

    // Typed readings: numbers and numeric strings convert ("YES" and "true" are true); any other
    // value reads as false, 0 or nothing.
    bool boolForKey(std::string_view key) const { return objectForKey(key).boolValue(); }
    std::int64_t integerForKey(std::string_view key) const { return objectForKey(key).integerValue(); }
    double doubleForKey(std::string_view key) const { return objectForKey(key).doubleValue(); }
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The value when it is an array (a dictionary), else null.
    FNValue arrayForKey(std::string_view key) const;
    FNValue dictionaryForKey(std::string_view key) const;

    // Removes every value of the named domain, in its file and in every object on it in this
    // process, so that none of them writes the old values back.
    void removePersistentDomainForName(const std::string& domain);

    // Adds to the registration domain: what a key reads as while the domain has no value for it.
    void registerDefaults(const FNValue& dictionary);
    // Every key with the value it reads as.
    FNValue dictionaryRepresentation() const;

    // Writes the pending changes atomically and reads what other writers changed; false when the
    // file could not be read or written (the changes stay pending).
    bool synchronize();
    // Whether the synchronize that follows a change runs on a writer queue rather than the main
    // queue: the file is read, merged and written durably off the main thread, with this object's
    // values readable and writable meanwhile, and what other writers changed announced on the main
    // queue. Changes made together are written once. An explicit synchronize still writes at once.
    void setSynchronizesInBackground(bool flag);
    // Before the process ends: writes every domain's changes still waiting for their synchronize,
    // at once on the calling thread and after any write already under way (which is let finish, so
    // no file is left half traded for its previous copy). False when one could not be written.
    static bool synchronizePendingBeforeExit();

    // Calls the block after a change of any of the keys, on the queue (at once on the changing
    // thread when it is nullptr), until the observation ends.
    [[nodiscard]] std::shared_ptr<FNNotificationObservation>
    observeKeys(std::vector<std::string> keys, std::shared_ptr<FNQueue> queue, KeyObserverBlock block);

    // Whether the domain's file was damaged (or could not be read, or is missing while a damaged copy
    // of it lies set aside) with no good copy left when it was loaded: a key it lacks may have had a
    // value, so its absence says nothing.
    bool fileWasDamaged() const;
    // Whether the domain's current file was damaged, unreadable, or missing with a previous copy left,
    // when it was loaded: the values are an older copy's (or none), so a one-shot flag among them may
    // already have been spent.
    bool valuesAreFromAnOlderCopy() const;

    std::string description() const override;

private:
    struct KeyObserver;
    struct Change {
        std::string key;
        FNValue value;
    };

    // synchronize under the lock; collects what changed for announce.
    bool synchronizeFile(std::vector<Change>& changes);
    // Reads the file on first use, and again when the device changed; true when it read now.
    bool loadIfNeeded() const;
    // Reads the domain's file; a corrupt one is set aside and the previous good one read instead.
    FNSavedFile::Reading readFile(FNSavedFile& file) const;
    bool writeFile(FNSavedFile& file, const FNValue::Dictionary& values);
    FNValue effectiveValue(std::string_view key) const;
    void scheduleSynchronize();
    // Tells the key observers and the notification centre; called without the lock.
    void announce(const std::vector<Change>& changes);

    const std::string domain_;
    mutable std::mutex mutex_;
    // One reading and writing of the file at a time, held without mutex_ around the file's work
    // (taken before mutex_, never while holding it).
    std::mutex fileMutex_;
    bool synchronizesInBackground_ = false;
    mutable bool loaded_ = false;
    mutable std::string loadedDeviceRoot_;
    // The domain's file on the device last loaded; not written while a file of it could not be read.
    mutable std::shared_ptr<FNSavedFile> file_;
    mutable bool fileWasDamaged_ = false;
    mutable bool valuesAreFromAnOlderCopy_ = false;
    bool synchronizeScheduled_ = false;
    // The domain as this object sees it, pending changes included.
    mutable FNValue::Dictionary values_;
    FNValue::Dictionary registered_;
    // Keys changed here and not written yet.
    mutable std::set<std::string, std::less<>> pendingKeys_;
    std::vector<std::weak_ptr<KeyObserver>> keyObservers_;
};
