/*
 * Takes the screenshots for an Autocast diagnostics report and hands the phone's and the car's
 * pictures, as PNG data, to the vehicle diagnostics collector. The status bar's button type 1
 * starts it; control then passes to the screenshot completion and from there to a global queue.
 */
#include "car/HTAurigaScreenController.h"

#include "caraccessory/VHDiagnostics.h"
#include "compositing/GXImage.h"
#include "core/Hearth.h"
#include "device/HTScreenshotManager.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

void HTAurigaScreenController::_collectAutocastDiagnostics()
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto screenshots = shell ? shell->screenshotManager() : nullptr;
    if (!screenshots)
        return;
    // Captured by value, so the completion can still match the car's picture after this controller
    // is gone.
    const std::shared_ptr<SHSDisplay> carDisplay = shsDisplay();
    screenshots->saveScreenshotsWithCompletion([carDisplay](const HTScreenshotManager::Images& images) {
        const auto mainDisplay = SHDisplayManager::mainDisplay();
        std::shared_ptr<GXImage> mainScreenshot;
        std::shared_ptr<GXImage> carScreenshot;
        // A display without a picture in the list leaves its pointer null, and the collector then
        // receives an empty FNData in that place.
        for (const auto& entry : images) {
            if (mainDisplay && entry.first->isEqualToDisplay(mainDisplay))
                mainScreenshot = entry.second;
            else if (carDisplay && entry.first->isEqualToDisplay(carDisplay))
                carScreenshot = entry.second;
        }
        // Encoding and the hand-over stay off the main thread.
        FNQueue::global()->async([mainScreenshot, carScreenshot] {
            VHCollectAutocastDiagnosticsWithScreenshots(mainScreenshot ? mainScreenshot->pngData() : FNData(),
                                                        carScreenshot ? carScreenshot->pngData() : FNData());
        });
    });
}
