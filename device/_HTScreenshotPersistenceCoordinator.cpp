#include "device/_HTScreenshotPersistenceCoordinator.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "photolibrary/PQPhotoLibrary.h"

bool _HTScreenshotPersistenceCoordinator::isSaving() const
{
    std::lock_guard lock(mutex_);
    return screenshotWriteCount_ > 0;
}

void _HTScreenshotPersistenceCoordinator::saveScreenshotWithCompletion(const std::shared_ptr<GXImage>& image,
                                                                       std::function<void()>)
{
    FN_PARAMETER_ASSERT(image != nullptr);
    std::optional<PQSaveImageFunction> save;
    {
        std::lock_guard lock(mutex_);
        ++screenshotWriteCount_;
        if (!saveFunction_)
            saveFunction_ = PQLoadSaveImageFunction(kPhotoLibraryPath);
        save = *saveFunction_;
    }
    if (!save) {
        // No save can start, so no callback will come: the count is balanced here.
        FNLog("Unable to save the screenshot: the photo library is not available");
        _finishedWritingScreenshotDidFinishSavingWithError(std::string("no photo library"));
        return;
    }
    std::weak_ptr<_HTScreenshotPersistenceCoordinator> weakSelf =
        std::static_pointer_cast<_HTScreenshotPersistenceCoordinator>(shared_from_this());
    (*save)(image, "public.png", "PNG", [weakSelf](const std::optional<std::string>& error, const std::optional<std::string>&) {
        if (auto strong = weakSelf.lock())
            strong->_finishedWritingScreenshotDidFinishSavingWithError(error);
    });
}

void _HTScreenshotPersistenceCoordinator::_finishedWritingScreenshotDidFinishSavingWithError(const std::optional<std::string>& error)
{
    if (error)
        FNLog("Unable to save the screenshot: %s", *error);
    std::lock_guard lock(mutex_);
    if (screenshotWriteCount_ > 0)
        --screenshotWriteCount_;
}
