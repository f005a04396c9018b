#pragma once

#include "hearthwallpaper/HTFLegibilitySettingsProvider.h"
#include "hearthwallpaper/HTFWallpaperBackdropParameters.h"
#include "toolkit/PWView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

class GWUIAnimationFactory;
class GXImage;
class HTFTintedBackdropImage;
class HTFWallpaperConfiguration;
class HTFParallaxSettings;
class HTFWallpaperViewInternalObserver;
class PWColor;
class PWImage;
class PWImageView;

// The parallax groups every wallpaper view slides its picture by, the lock screen's for variant 0
// (and shared views) and the home screen's for variant 1: handed once, at start; later calls
// change nothing. Views made before take them at their next parallax change.
void HTFWallpaperViewSetParallaxSettingsOnce(std::shared_ptr<HTFParallaxSettings> lockScreen,
                                             std::shared_ptr<HTFParallaxSettings> homeScreen);
// None before they were handed.
std::shared_ptr<HTFParallaxSettings> HTFWallpaperViewParallaxSettingsForVariant(int variant);

// Shows one wallpaper picture filling its bounds, for a variant (or both, shared), and answers
// what others need of the picture: its legibility settings, average colours and contrast, a
// snapshot, the blurred picture and pictures for backdrop parameters. Blurred pictures are kept
// while blur generation is on and made on demand otherwise. A plain view (no configuration)
// shows whatever content view it is given. Main thread only.
class HTFWallpaperView : public PWView, public HTFLegibilitySettingsProvider {
public:
    HTFWallpaperView(const FNRect& frame, int variant);
    ~HTFWallpaperView() override;

    // Makes a view of the class with its picture in place: a view made by its constructor alone
    // puts its picture's view in at its first layout.
    template <typename T, typename... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        auto view = std::make_shared<T>(std::forward<Args>(args)...);
        view->_installContentView();
        return view;
    }
    void _installContentView();

    int variant() const { return variant_; }
    void setVariantWithAnimationFactory(int variant, const std::shared_ptr<GWUIAnimationFactory>& factory);
    void setVariantWithAnimationFactoryForced(int variant, const std::shared_ptr<GWUIAnimationFactory>& factory,
                                              bool forced);
    bool sharesContentsAcrossVariants() const { return sharesContentsAcrossVariants_; }
    void setSharesContentsAcrossVariants(bool flag) { sharesContentsAcrossVariants_ = flag; }

    // The configuration shown (none for a plain view) and whether it is the one given.
    const std::shared_ptr<HTFWallpaperConfiguration>& configuration() const { return configuration_; }
    bool isDisplayingWallpaperWithConfigurationForVariant(const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                                                          int variant) const;

    // The view that shows the picture, sized to the bounds and zoomed about the centre.
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    void setContentView(const std::shared_ptr<PWView>& view);
    // The picture shown (the configuration's, or the plain view's image view's).
    std::shared_ptr<GXImage> displayedImage() const;

    // Owner and legibility delegate, held weakly.
    std::shared_ptr<HTFWallpaperViewInternalObserver> internalObserver() const { return internalObserver_.lock(); }
    void setInternalObserver(const std::shared_ptr<HTFWallpaperViewInternalObserver>& observer) { internalObserver_ = observer; }
    // HTFLegibilitySettingsProvider
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override;
    std::shared_ptr<HTFLegibilitySettingsProviderDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTFLegibilitySettingsProviderDelegate>& delegate) override { delegate_ = delegate; }

    void prepareToAppear() { ++appearCount_; }
    void prepareToDisappear() { ++disappearCount_; }
    unsigned appearCountForTesting() const { return appearCount_; }
    unsigned disappearCountForTesting() const { return disappearCount_; }
    void invalidate();
    bool isInvalidated() const { return invalidated_; }

    // Display settings.
    double zoomFactor() const { return zoomFactor_; }
    void setZoomFactor(double factor);
    FNRect contentsRect() const { return contentsRect_; }
    void setContentsRect(const FNRect& rect);
    // While enabled, the picture follows the device's tilt by the variant's parallax group times
    // the factor (tilt motion effects on the content view), re-applied when the group changes.
    double parallaxFactor() const { return parallaxFactor_; }
    void setParallaxFactor(double factor);
    bool parallaxEnabled() const { return parallaxEnabled_; }
    void setParallaxEnabled(bool flag);
    static bool allowsParallax() { return true; }
    const std::string& wallpaperName() const { return wallpaperName_; }
    void setWallpaperName(const std::string& name) { wallpaperName_ = name; }
    bool continuousColorSamplingEnabled() const { return continuousColorSampling_; }
    void setContinuousColorSamplingEnabled(bool flag) { continuousColorSampling_ = flag; }
    bool wallpaperAnimationEnabled() const { return wallpaperAnimationEnabled_; }
    virtual void setWallpaperAnimationEnabled(bool flag);
    bool isRotating() const { return rotating_; }
    void setRotating(bool flag) { rotating_ = flag; }
    bool generatesBlurredImages() const { return generatesBlurredImages_; }
    void setGeneratesBlurredImages(bool flag);
    // Points of content per point of view (1: the picture as large as the view).
    double contentScaleFactor() const { return 1; }
    virtual bool wantsRasterization() const { return true; }
    virtual bool needsImmediateLayoutBeforeRotation() const { return false; }

    // Answers about the picture.
    std::shared_ptr<PWColor> averageColor() const;
    // A rectangle in the view's space; none when it lies outside the picture.
    std::shared_ptr<PWColor> averageColorInRectWithSmudgeRadius(const FNRect& rect, double radius) const;
    float contrast() const;
    float contrastInRect(const FNRect& rect) const;
    // Contrast over the rectangle, with the contrast inside its four quarters (their mean) and
    // between them (the spread of their averages).
    float contrastInRectContrastWithinBoxesContrastBetweenBoxes(const FNRect& rect, float* within, float* between) const;
    std::shared_ptr<PWImage> snapshotImage() const;
    std::shared_ptr<PWImage> blurredImage();
    std::shared_ptr<PWImage> imageForBackdropParametersIncludeTint(const HTFWallpaperBackdropParameters& parameters,
                                                                   bool includeTint);
    // The tinted backdrop painted only where shown; nullptr for a style that paints no blur.
    std::shared_ptr<HTFTintedBackdropImage> tintedBackdropForParameters(const HTFWallpaperBackdropParameters& parameters);
    unsigned blurRenderCountForTesting() const { return blurRenders_; }

    // The picture changed under the view: drop what was derived from it and tell the owner.
    void _pictureChanged();

    void layoutSubviews() override;
    std::string description() const override;

protected:
    void setConfiguration(std::shared_ptr<HTFWallpaperConfiguration> configuration, std::shared_ptr<GXImage> image);
    void notifyWantsRasterizationChanged();

private:
    class ParallaxObserver;
    std::shared_ptr<HTFWallpaperView> self();
    void _updateParallax();
    FNRect pictureRectForViewRect(const FNRect& rect) const;
    std::shared_ptr<GXImage> renderBackdrop(const HTFWallpaperBackdropParameters& parameters, bool includeTint) const;

    int variant_;
    bool sharesContentsAcrossVariants_ = false;
    std::shared_ptr<HTFWallpaperConfiguration> configuration_;
    std::shared_ptr<GXImage> image_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<PWView> pendingContentView_;
    double zoomFactor_ = 1;
    FNRect contentsRect_ = FNRect::make(0, 0, 1, 1);
    double parallaxFactor_ = 0;
    bool parallaxEnabled_ = false;
    std::shared_ptr<HTFParallaxSettings> parallaxSettings_;
    std::shared_ptr<ParallaxObserver> parallaxObserver_;
    std::string wallpaperName_;
    bool continuousColorSampling_ = true;
    bool wallpaperAnimationEnabled_ = true;
    bool rotating_ = false;
    bool generatesBlurredImages_ = false;
    bool invalidated_ = false;
    unsigned appearCount_ = 0;
    unsigned disappearCount_ = 0;
    unsigned blurRenders_ = 0;
    mutable std::shared_ptr<_PWLegibilitySettings> legibility_;
    using BackdropKey = std::tuple<int, int, int, float, float, float, float, bool>;
    // Shared while someone shows them; a full-screen picture nobody holds is made again when asked.
    std::map<BackdropKey, std::weak_ptr<PWImage>> backdropImages_;
    std::shared_ptr<PWImage> blurredImage_;
    std::weak_ptr<HTFLegibilitySettingsProviderDelegate> delegate_;
    std::weak_ptr<HTFWallpaperViewInternalObserver> internalObserver_;
};
