#pragma once

#include "foundation/FNError.h"
#include "foundation/FNValue.h"
#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PWLabel;

inline constexpr const char* kPWLYPackageErrorDomain = "PWLYPackageErrorDomain";

// A view rebuilt from a layer archive: the picture another process encoded of its views. The
// archive is a binary property list {"LYArchiveVersion": 1, "root": layer}; a layer is a dictionary
// of "frame" [x, y, width, height], "background" and "textColor" [r, g, b, a], "opacity",
// "hidden", "cornerRadius", "text", "fontSize" and "sublayers" (an array of layers), every key
// optional. Archives come from outside the shell and are read as hostile: a file or data too
// large, too deep, with too many layers, numbers out of range or keys of the wrong kind are
// refused with an error, never half loaded.
class _PWLYPackageView : public PWView {
public:
    using Completion = std::function<void(const std::shared_ptr<_PWLYPackageView>& view, const std::optional<FNError>& error)>;

    static constexpr std::size_t kMaximumArchiveBytes = 2 * 1024 * 1024;
    static constexpr int kMaximumDepth = 24;
    static constexpr int kMaximumLayers = 2000;
    static constexpr double kMaximumCoordinate = 16384;
    static constexpr std::size_t kMaximumTextBytes = 4096;

    // The completion is called before returning; the class map is not used.
    static void loadPackageViewWithDataPublishedObjectViewClassMapCompletion(const FNData& data, const FNValue& classMap,
                                                                              const Completion& completion);
    // Reads a device path.
    static void loadPackageViewWithContentsOfURLPublishedObjectViewClassMapCompletion(const std::string& devicePath,
                                                                                       const FNValue& classMap,
                                                                                       const Completion& completion);
    // The archive of a layer tree (the form above, root given); nothing when it cannot be written.
    static std::optional<FNData> archiveDataWithLayerTree(const FNValue& root);

    explicit _PWLYPackageView(const FNRect& frame = {}) : PWView(frame) {}

    // Shows the archive's name over the picture (for looking at snapshots while debugging).
    void ht_setShowsDebugLabel(bool shows, const std::string& text = "Snapshot");
    bool showsDebugLabel() const { return debugLabel_ != nullptr; }
    int layerCount() const { return layerCount_; }

private:
    std::shared_ptr<PWLabel> debugLabel_;
    int layerCount_ = 0;
};
