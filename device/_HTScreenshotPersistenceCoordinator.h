#pragma once

#include "foundation/FNObject.h"
#include "photolibrary/PQPhotoLibrary.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class GXImage;

// Saves screenshots to the photo library and counts those still being written, so a new batch can
// wait for the last. The library calls back on its own queue, hence the lock.
class _HTScreenshotPersistenceCoordinator : public FNObject {
public:
    static constexpr const char* kPhotoLibraryPath = "/System/Library/PrivateFrameworks/PhotoLibrary.framework/PhotoLibrary";

    bool isSaving() const;
    void saveScreenshotWithCompletion(const std::shared_ptr<GXImage>& image, std::function<void()> completion);
    void _finishedWritingScreenshotDidFinishSavingWithError(const std::optional<std::string>& error);

private:
    mutable std::mutex mutex_;
    unsigned screenshotWriteCount_ = 0;
    // Bound once, on the coordinator's first save.
    std::optional<std::optional<PQSaveImageFunction>> saveFunction_;
};
