/*
 * Saves pictures and videos into the camera roll as jobs that either go straight to the global
 * queue or wait in a list while saves are held. A job checks or reads its input, takes a free
 * numbered path, writes the file and then calls back with either an error or the path. Two locks
 * are used: one guards the held list, the other keeps the numbering consistent between jobs.
 */
#include "photolibrary/PQPhotoLibrary.h"

#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <mutex>

namespace {

std::mutex& numberingMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The first free number: a file already in the roll is never written over.
std::string nextPath(const std::string& extension)
{
    auto files = FNFileManager::defaultManager();
    files->createDirectoryAtPath(PQCameraRollDirectory(), true);
    // With IMG_0001.MOV and IMG_0002.MOV present, the next video gets IMG_0003.MOV. The extension
    // is part of the name tested, so a picture may share a number with a video. The caller must
    // hold the numbering lock until its file is written.
    for (int number = 1;; ++number) {
        const std::string path = FNFormat("%@/IMG_%04d.%@", PQCameraRollDirectory(), number, extension);
        if (!files->fileExistsAtPath(path) && !files->isSymbolicLinkAtPath(path))
            return path;
    }
}

struct HeldSaves {
    std::mutex mutex;
    bool held = false;
    std::vector<std::function<void()>> saves;
};

HeldSaves& heldSaves()
{
    static HeldSaves state;
    return state;
}

const FNProcessStateReset kResetHeldSaves([] {
    // Held saves are dropped here without running, so their callbacks are never called.
    std::lock_guard lock(heldSaves().mutex);
    heldSaves().held = false;
    heldSaves().saves.clear();
});

void runOnLibraryQueue(std::function<void()> save)
{
    auto& state = heldSaves();
    {
        // The test and the append share one lock, so a release cannot fall between them and leave
        // a save behind in the list.
        std::lock_guard lock(state.mutex);
        if (state.held) {
            state.saves.push_back(std::move(save));
            return;
        }
    }
    FNQueue::global()->async(std::move(save));
}

} // namespace

void PQSetSavesHeldForSimulation(bool held)
{
    // Waiting saves are moved out under the lock and queued after it is let go, in the order they
    // were asked for.
    std::vector<std::function<void()>> released;
    {
        std::lock_guard lock(heldSaves().mutex);
        heldSaves().held = held;
        if (!held)
            released = std::exchange(heldSaves().saves, {});
    }
    for (auto& save : released)
        FNQueue::global()->async(std::move(save));
}

std::string PQCameraRollDirectory()
{
    return "/home/Media/DCIM/100VARNL";
}

std::optional<PQSaveImageFunction> PQLoadSaveImageFunction(const std::string& libraryDevicePath)
{
    if (!FNFileManager::defaultManager()->fileExistsAtPath(libraryDevicePath))
        return std::nullopt;
    return &PQSaveImageToPhotoLibraryWithTypeAndExtension;
}

void PQSaveImageToPhotoLibraryWithTypeAndExtension(const std::shared_ptr<GXImage>& image, const std::string& type,
                                                   const std::string& extension, PQSaveCallback callback)
{
    runOnLibraryQueue([image, type, extension, callback = std::move(callback)] {
        std::optional<std::string> error;
        std::optional<std::string> written;
        if (!image || type != "public.png") {
            error = "unsupported image type";
        } else {
            const FNData data = image->pngData();
            std::string failure;
            // Held from choosing the number until the write is done; otherwise two jobs could pick
            // the same free path. It ends with this branch, so the callback runs without it.
            std::lock_guard lock(numberingMutex());
            const std::string path = nextPath(extension);
            if (data.empty())
                error = "the image could not be encoded";
            else if (!FNDataWriteToFile(data, path, &failure))
                error = failure;
            else
                written = path;
        }
        if (callback)
            callback(error, written);
    });
}

void PQSaveVideoAtPathToSavedPhotosAlbum(const std::string& videoPath, PQSaveCallback callback)
{
    runOnLibraryQueue([videoPath, callback = std::move(callback)] {
        std::optional<std::string> error;
        std::optional<std::string> written;
        std::string failure;
        // The read comes before the numbering lock, so a large video does not keep other saves
        // waiting while it loads.
        const auto data = FNDataWithContentsOfFile(videoPath, &failure, kPQMaximumVideoBytes);
        if (!data) {
            error = failure.empty() ? "the video could not be read" : failure;
        } else {
            std::lock_guard lock(numberingMutex());
            const std::string path = nextPath("MOV");
            if (!FNDataWriteToFile(*data, path, &failure))
                error = failure;
            else
                written = path;
        }
        if (callback)
            callback(error, written);
    });
}
