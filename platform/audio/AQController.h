#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* AQController_AudioCategoryAttribute = "AQController_AudioCategoryAttribute";
inline constexpr const char* AQController_AllowGaplessTransitionsAttribute = "AQController_AllowGaplessTransitionsAttribute";
// Posted on the default in-process centre with the controller as object before its item changes;
// without the next-item parameter the queue is ending.
inline constexpr const char* AQController_CurrentItemWillChangeNotification =
    "AQController_CurrentItemWillChangeNotification";
inline constexpr const char* AQController_NextItemNotificationParameter = "AQController_NextItemNotificationParameter";

// One playable media item: a file's contents.
class AQItem : public FNObject {
public:
    explicit AQItem(std::string path) : path_(std::move(path)) {}
    // Nothing, with an error text, when the file cannot be found.
    static std::shared_ptr<AQItem> aqItemWithPathError(const std::string& path, std::string* error);
    const std::string& path() const { return path_; }
    // False, with an error text, for a key the item does not know (its keys begin "AQItem_").
    bool setAttributeForKeyError(const FNValue& value, const std::string& key, std::string* error);
    FNValue attributeForKey(const std::string& key) const { return attributes_[key]; }

private:
    std::string path_;
    FNValue attributes_ = FNValue::dictionary();
};

class AQQueue : public FNObject {
public:
    static std::shared_ptr<AQQueue> queueWithArrayError(std::vector<std::shared_ptr<AQItem>> items, std::string* error);
    const std::vector<std::shared_ptr<AQItem>>& items() const { return items_; }

private:
    std::vector<std::shared_ptr<AQItem>> items_;
};

// A media player over a queue. The simulated player records what it is told and ends its queue
// when told (simulateQueueEnded). Main thread.
class AQController : public FNObject {
public:
    static std::shared_ptr<AQController> aqControllerWithQueueError(std::shared_ptr<AQQueue> queue, std::string* error);

    // False, with an error text, for a key the player does not know.
    bool setAttributeForKeyError(const FNValue& value, const std::string& key, std::string* error);
    FNValue attributeForKey(const std::string& key) const;
    void setRepeatMode(int mode) { repeatMode_ = mode; }
    int repeatMode() const { return repeatMode_; }
    void setVibrationPattern(const FNValue& pattern) { vibrationPattern_ = pattern; }
    void setVibrationEnabled(bool enabled) { vibrationEnabled_ = enabled; }
    bool vibrationEnabled() const { return vibrationEnabled_; }
    const std::shared_ptr<AQQueue>& queue() const { return queue_; }
    void beginInterruption() { recorder_.record("beginInterruption"); }
    void endInterruptionWithStatus(const std::string& status) { recorder_.record("endInterruption", {status}); }
    void play();
    void pause();
    bool isPlaying() const { return playing_; }

    void simulateQueueEnded();
    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }

private:
    std::shared_ptr<AQQueue> queue_;
    FNValue attributes_ = FNValue::dictionary();
    int repeatMode_ = 0;
    FNValue vibrationPattern_;
    bool vibrationEnabled_ = false;
    bool playing_ = false;
    FNCallRecorder recorder_;
};
