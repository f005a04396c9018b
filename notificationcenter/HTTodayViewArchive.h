#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class FNQueue;
class FNSavedFile;

inline constexpr const char* kHTTodayViewArchiveTodayGroupKey = "TodayGroup";
inline constexpr const char* kHTTodayViewArchiveWidgetGroupKey = "WidgetGroup";
inline constexpr const char* kHTTodayViewArchiveKnownKey = "Known";
inline constexpr const char* kHTTodayViewArchiveDataKey = "Data";
inline constexpr const char* kHTTodayViewArchiveDefaultEnabledKey = "DefaultEnabled";
inline constexpr const char* kHTTodayViewArchiveEnabledKey = "Enabled";
inline constexpr const char* kHTTodayViewArchiveCalendarWidgetIdentifier = "com.varnel.calendar.widget";
inline constexpr const char* kHTTodayViewArchiveDaywiseIdentifier = "com.varnel.Daywise";
// The file, under the home directory.
inline constexpr const char* kHTTodayViewArchiveRelativePath = "Library/Hearth/TodayViewArchive.plist";

// How the user arranged the Today page: the items of its groups in order, which are enabled, and
// which the shell has already met. Loaded once into memory, changed on the main thread, and written
// whole on the caller's serial queue from a copy, so the main thread goes on changing it meanwhile.
// The file comes from the disk: values of the wrong kind are dropped with a log line, the rest kept;
// a damaged file is set aside, and one that cannot be read is never overwritten.
class HTTodayViewArchive : public FNObject {
public:
    // Group keys to their ordered identifiers (the two-group form holds both).
    FNValue::Dictionary groups;
    std::set<std::string> known;
    // Identifier to its settings dictionary.
    FNValue data;
    // Keys of the file this shell does not use, written back as they came.
    FNValue other;

    std::shared_ptr<FNSavedFile> file;
    std::mutex fileMutex;
};

using HTTodayViewArchiveRef = std::shared_ptr<HTTodayViewArchive>;

// Reads the archive, or makes it from the defaults when there is no usable file, converting it to
// the device's form (two groups on a tablet); a new or converted archive is saved at once. The
// identifiers that are to start enabled are appended to defaultEnabled.
HTTodayViewArchiveRef HTTodayViewArchiveLoad(std::vector<std::string>& defaultEnabled, const std::shared_ptr<FNQueue>& queue);
void HTTodayViewArchiveSave(const HTTodayViewArchiveRef& archive, const std::shared_ptr<FNQueue>& queue);
std::vector<std::string> HTTodayViewArchiveGroup(const HTTodayViewArchiveRef& archive, const std::string& key);
void HTTodayViewArchiveSetGroup(const HTTodayViewArchiveRef& archive, const std::vector<std::string>& identifiers,
                                const std::string& key, const std::shared_ptr<FNQueue>& queue);
void HTTodayViewArchiveSetEnabled(const HTTodayViewArchiveRef& archive, const std::string& identifier, bool enabled,
                                  const std::shared_ptr<FNQueue>& queue);
bool HTTodayViewArchiveIsEnabled(const HTTodayViewArchiveRef& archive, const std::string& identifier);
void HTTodayViewArchiveMarkKnown(const HTTodayViewArchiveRef& archive, const std::string& identifier,
                                 const std::shared_ptr<FNQueue>& queue);
bool HTTodayViewArchiveIsKnown(const HTTodayViewArchiveRef& archive, const std::string& identifier);
// The identifier's settings, made when missing; null without an archive or identifier.
FNValue* HTTodayViewArchiveDataForIdentifier(const HTTodayViewArchiveRef& archive, const std::string& identifier);
bool HTTodayViewArchiveIsGroupKey(const std::string& key);
// The file's device path.
std::string HTTodayViewArchivePath();
