#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GXImage;

// The photo library's save of an image: the picture is encoded in the type's format (PNG for
// "public.png"; anything else is refused) and written as a new numbered file of the device's
// camera roll, on the library's own queue; the callback then runs on that queue with the error,
// if any, and the file's device path when it was written.
using PQSaveCallback = std::function<void(const std::optional<std::string>& error, const std::optional<std::string>& path)>;
using PQSaveImageFunction = void (*)(const std::shared_ptr<GXImage>& image, const std::string& type,
                                     const std::string& extension, PQSaveCallback callback);

// The library is loaded from its device path when it is installed there: the save function, or
// nothing when the file is missing.
std::optional<PQSaveImageFunction> PQLoadSaveImageFunction(const std::string& libraryDevicePath);
void PQSaveImageToPhotoLibraryWithTypeAndExtension(const std::shared_ptr<GXImage>& image, const std::string& type,
                                                   const std::string& extension, PQSaveCallback callback);
// The library's save of a video: the file at the device path is copied into the camera roll as a
// new numbered ".MOV" file on the library's queue (the original stays where it is); a file that
// cannot be read, or is larger than the library takes, is refused with the reason.
inline constexpr std::size_t kPQMaximumVideoBytes = 512u * 1024 * 1024;
void PQSaveVideoAtPathToSavedPhotosAlbum(const std::string& videoPath, PQSaveCallback callback);
// The camera roll's folder.
std::string PQCameraRollDirectory();
// The simulation's control interface: held saves wait (a busy library) until released.
void PQSetSavesHeldForSimulation(bool held);
