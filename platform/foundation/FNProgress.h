#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

// Progress of work on a file, published so that others in the process can follow it: a
// subscriber to the file's URL hears of each progress published for it (also one published
// before it subscribed) and may answer a block to run when that progress is unpublished. Main
// thread.
class FNProgress : public FNObject {
public:
    using UnpublishingHandler = std::function<void()>;
    using PublishingHandler = std::function<UnpublishingHandler(const std::shared_ptr<FNProgress>&)>;

    explicit FNProgress(std::string fileURL) : fileURL_(std::move(fileURL)) {}
    ~FNProgress() override;

    const std::string& fileURL() const { return fileURL_; }
    bool isPublished() const { return published_; }
    void publish();
    void unpublish();

    // The token keeps the subscription; removeSubscriber ends it (unpublishing handlers still owed
    // are dropped).
    static std::shared_ptr<FNObject> addSubscriberForFileURLUsingBlock(const std::string& fileURL,
                                                                       PublishingHandler handler);
    static void removeSubscriber(const std::shared_ptr<FNObject>& subscriber);

private:
    std::string fileURL_;
    bool published_ = false;
};
