#pragma once

#include "animations/HTZoomView.h"

class FKApplicationSnapshot;
class PWImage;
class PWScreen;
class SHSceneSnapshot;
class TZBitmap;

// The full-screen picture of an application that a zoom scales: a snapshot or launch image (split
// around a double-height status bar when needed, black behind a classic application's jail), or a
// view hosting the application's live content. Its layer is rasterized exactly while it has a
// black background.
class HTFullscreenZoomView : public HTZoomView {
public:
    explicit HTFullscreenZoomView(const FNRect& frame);

    static std::shared_ptr<HTFullscreenZoomView> _withFrame(const FNRect& frame);
    // The screen's reference bounds (zero without a screen), holding the view.
    static std::shared_ptr<HTFullscreenZoomView>
    _withViewScreenNeedsBlackBackground(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWScreen>& screen,
                                        bool needsBlackBackground);
    static std::shared_ptr<HTFullscreenZoomView> withContextHostViewScreen(const std::shared_ptr<PWView>& hostView,
                                                                           const std::shared_ptr<PWScreen>& screen);
    // A picture of the hosted scene, turned from the scene's interface orientation into the
    // screen's; it holds the picture's pixels while it lives.
    static std::shared_ptr<HTFullscreenZoomView>
    withViewContainingContextHostSnapshotScreen(const std::shared_ptr<PWView>& view,
                                                const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot,
                                                const std::shared_ptr<PWScreen>& screen);
    const std::shared_ptr<TZBitmap>& surface() const { return surface_; }
    // An image with an alpha channel that should be opaque gets a black background.
    static std::shared_ptr<HTFullscreenZoomView> withImageScreenOpaque(const std::shared_ptr<PWImage>& image,
                                                                       const std::shared_ptr<PWScreen>& screen, bool opaque);
    // The picture of a snapshot in the containing bounds.
    static std::shared_ptr<HTFullscreenZoomView>
    withContainingBoundsContentFrameStatusBarFrameSnapshotSnapshotOrientationDoubleHeightStatusBarPreventSplitNeedsZoomFilterAsyncDecodeImageForJail(
        const FNRect& containingBounds, const FNRect& contentFrame, const FNRect& statusBarFrame,
        const std::shared_ptr<FKApplicationSnapshot>& snapshot, int snapshotOrientation, bool doubleHeightStatusBar,
        bool preventSplit, bool needsZoomFilter, bool asyncDecodeImage, bool forJail);

    void _addBlackBackground();
    bool hasBlackBackground() const { return blackBackground_; }

    // The height of the band cut out of a portrait snapshot shown under a double-height bar.
    static double _splitHeightForSnapshot(const FNRect& contentFrame, const FNRect& statusBarFrame,
                                          const std::shared_ptr<FKApplicationSnapshot>& snapshot, int snapshotOrientation,
                                          bool doubleHeightStatusBar, bool preventSplit);

private:
    bool blackBackground_ = false;
    std::shared_ptr<TZBitmap> surface_;
};
