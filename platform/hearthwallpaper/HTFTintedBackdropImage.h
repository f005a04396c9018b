#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "hearthwallpaper/HTFWallpaperBackdropParameters.h"

#include <memory>
#include <optional>
#include <vector>

class GXImage;

// A backdrop's blur of a picture under its tints, painted a band of rows at a time as parts of it
// are shown: rows never asked for hold no memory (the storage is mapped on first write). Painted
// rows are, byte for byte, those of the whole picture blurred and tinted at once. The blur is kept
// only until the main queue's next turn, so that the bands asked for together share it; a band
// asked for later grows it again from the blur's shrunk form, which is kept (and, for a wide blur,
// kept on the device for the next start with the same picture).
class HTFTintedBackdropImage : public FNObject {
public:
    // Rows around a shown part painted as well, so that a filtered or shrunken draw of the part
    // samples only painted pixels (the drawing filter reaches at most 16 pixels).
    static constexpr int kPaintedMarginRows = 16;

    // nullptr when the settings paint no blur or the storage cannot be mapped.
    static std::shared_ptr<HTFTintedBackdropImage> imageOfPictureWithSettings(const std::shared_ptr<GXImage>& picture,
                                                                              const HTFBackdropOutputSettings& settings);
    HTFTintedBackdropImage(const std::shared_ptr<GXImage>& picture, const HTFBackdropOutputSettings& settings);
    ~HTFTintedBackdropImage() override;

    // The whole picture; only its painted rows hold pixels.
    const std::shared_ptr<GXImage>& image() const { return image_; }

    // Paints the rows a rectangle in the picture's unit space covers, with the margin.
    void paintRowsInUnitRect(const FNRect& unitRect);
    int paintedRowCount() const;
    bool holdsBlur() const { return blur_ != nullptr; }

    // Copies rows [first, end) of a picture's blur into the target (of the blur's size), under the
    // settings' tints when asked: the rows that blurring and tinting the whole picture would give.
    static void paintBlurRows(const GXImage& blur, GXImage& target, const HTFBackdropOutputSettings& settings,
                              bool tinted, int first, int end);
    // Rows [first, end) of a picture's blur into the target (of the picture's size), under the
    // settings' tints when asked: only those rows are grown from the shrunk form kept on the device,
    // and the whole blur is made only where none is kept.
    static void paintBlurRowsOfPicture(const GXImage& picture, GXImage& target, const HTFBackdropOutputSettings& settings,
                                       bool tinted, int first, int end);
    // The same, with the shrunk form sought once for the bands of one backdrop: `kept` holds what
    // the first band found (nullptr too) for the bands after.
    static void paintBlurRowsOfPicture(const GXImage& picture, GXImage& target, const HTFBackdropOutputSettings& settings,
                                       bool tinted, int first, int end, std::optional<std::shared_ptr<GXImage>>& kept);
    // A picture's blur under the settings, grown from its shrunk form as kept on the device (made
    // and kept when it is not there yet).
    static std::shared_ptr<GXImage> blurOfPicture(const GXImage& picture, const HTFBackdropOutputSettings& settings);
    // The blur's shrunk form kept on the device for the picture, made and kept when missing;
    // nullptr where the blur is not worked shrunk.
    static std::shared_ptr<GXImage> shrunkBlurOfPicture(const GXImage& picture, const HTFBackdropOutputSettings& settings);

private:
    std::shared_ptr<GXImage> blur();
    // The blur's shrunk form, kept on the device across starts; nullptr where the blur is not
    // worked shrunk.
    std::shared_ptr<GXImage> shrunkBlur() const;

    std::shared_ptr<GXImage> picture_;
    HTFBackdropOutputSettings settings_;
    std::shared_ptr<GXImage> blur_;
    std::shared_ptr<GXImage> shrunkBlur_;
    bool shrunkBlurSought_ = false;
    std::shared_ptr<GXImage> image_;
    std::vector<bool> painted_;
};
