#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNQueue;

// The error domain of the foundation's own failures; 3072 is a wait the user gave up.
inline constexpr const char* kFNFoundationErrorDomain = "FNFoundationErrorDomain";
inline constexpr std::int64_t kFNUserCancelledError = 3072;

// One file a coordinated access reads or writes.
class FNFileAccessIntent {
public:
    static FNFileAccessIntent readingIntentWithURLOptions(std::string url, unsigned options);
    const std::string& URL() const { return url_; }
    bool isWriting() const { return writing_; }

private:
    FNFileAccessIntent(std::string url, bool writing) : url_(std::move(url)), writing_(writing) {}
    std::string url_;
    bool writing_ = false;
};

// Coordinates reading a file with whoever is writing it: a read waits while a writer holds the
// file and is granted on the given queue once none does. Whoever waits on it may give up: a
// cancelled coordinator grants nothing more and its waiting accessor hears of the cancel. Main
// thread.
class FNFileCoordinator : public FNObject {
public:
    // No error: access granted; else why not.
    using Accessor = std::function<void(const std::optional<FNError>&)>;

    void coordinateAccessWithIntentsQueueByAccessor(std::vector<FNFileAccessIntent> intents,
                                                    std::shared_ptr<FNQueue> queue, Accessor accessor);
    void cancel();
    bool isCancelled() const { return cancelled_; }

    // Another process writing the file: readers of it wait while the token lives.
    static std::shared_ptr<FNObject> beginWritingItemAtURL(const std::string& url);

private:
    friend struct FNFileCoordinatorRegistry;
    struct Waiting {
        std::vector<FNFileAccessIntent> intents;
        std::shared_ptr<FNQueue> queue;
        Accessor accessor;
    };

    void grantWhatIsFree();
    void finish(Waiting waiting, std::optional<FNError> error);

    std::vector<Waiting> waiting_;
    bool cancelled_ = false;
};
