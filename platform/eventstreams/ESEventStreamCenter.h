#pragma once

#include "eventstreams/ESEventStreamDirectory.h"
#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ESEventStreamSubscription;
class FNQueue;

// The process's handlers for event streams: a stream with a handler has the process's socket in
// the stream directory, and a reader thread hands each event that arrives to the handler on its queue.
class ESEventStreamCenter : public FNObject {
public:
    using Handler = std::function<void(const std::string& eventName)>;

    // The center on the system's stream directory.
    static std::shared_ptr<ESEventStreamCenter> sharedInstance();

    explicit ESEventStreamCenter(std::string directoryPath);
    ~ESEventStreamCenter() override;

    const ESEventStreamDirectory& directory() const { return directory_; }

    // Subscribes the process to the stream with this handler, replacing an earlier one; false with
    // a log line when the stream cannot be subscribed.
    bool setHandlerForStream(const std::string& stream, std::shared_ptr<FNQueue> queue, Handler handler);
    void removeHandlerForStream(const std::string& stream);
    std::vector<std::string> streamsWithHandlers() const;

private:
    struct Entry {
        std::shared_ptr<ESEventStreamSubscription> subscription;
        std::shared_ptr<FNQueue> queue;
        Handler handler;
    };

    void startReaderIfNeeded();
    void wakeReader();
    void readEvents();
    void deliverEventsOfDescriptor(int descriptor);

    const ESEventStreamDirectory directory_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    int wakePipe_[2] = {-1, -1};
    bool stopping_ = false;
    std::thread reader_;
};
