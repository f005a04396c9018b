/*
 * Fills an icon label view with the shared label and shadow images for its parameters and keeps
 * their use counts balanced. An update compares the new parameters with the held ones, swaps the
 * images if they differ, and then applies settings, images and tint together. The apply step
 * passes on to the base view only the settings and images that changed, but sets the tint each
 * time. The images in the base view are the only record of what is checked out, so they must be
 * given back before they are replaced.
 */
#include "homescreen/icons/HTIconLabelView.h"

#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelLegibilityImage.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/_PWLegibilitySettings.h"

namespace {

double labelViewStrengthForSettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // Without settings the strength is that of style 0.
    return HTIconLabelLegibilityImage::iconLabelStrengthForStyle(settings ? static_cast<int>(settings->style()) : 0);
}

} // namespace

HTIconLabelView::HTIconLabelView(std::shared_ptr<_PWLegibilitySettings> settings)
    : _PWLegibilityView(settings, labelViewStrengthForSettings(settings))
{
    setUserInteractionEnabled(false);
}

HTIconLabelView::~HTIconLabelView()
{
    // Only the uses are given back; there is no need to clear the images of a view that is going
    // away.
    checkInHeldImages();
}

std::shared_ptr<HTIconLabelView>
HTIconLabelView::newIconLabelViewWithSettingsImageParameters(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                             const std::shared_ptr<HTIconLabelImageParameters>& parameters)
{
    auto view = std::make_shared<HTIconLabelView>(settings);
    // A new view holds null parameters, so any real parameters count as different and their images
    // are checked out here. Null parameters match and leave it without images.
    updateIconLabelViewWithSettingsImageParameters(view, settings, parameters);
    return view;
}

void HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(
    const std::shared_ptr<HTIconLabelView>& view, const std::shared_ptr<_PWLegibilitySettings>& settings,
    const std::shared_ptr<HTIconLabelImageParameters>& parameters)
{
    if (!view)
        return;
    // Two nulls count as the same; a null against real parameters counts as different.
    const bool sameParameters = view->imageParameters_ == parameters ||
                                (view->imageParameters_ && parameters && view->imageParameters_->isEqual(parameters.get()));
    std::shared_ptr<PWImage> image = view->image();
    std::shared_ptr<PWImage> shadow = view->shadowImage();
    if (!sameParameters) {
        // The new images are taken before the old are returned, so an image that both sets of
        // parameters lead to would not lose its last use in between.
        auto label = HTIconLabelImage::checkoutLabelImageForParameters(parameters);
        auto legibility = HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, parameters);
        view->_checkInImages();
        view->imageParameters_ = parameters;
        image = label;
        shadow = legibility;
    }
    if (parameters && parameters->containsEmoji() && settings && settings->style() == 2) {
        // Settings and images are compared by pointer, so another settings object is applied again
        // even if its values are equal.
        const bool unchanged = !view->usesColorFilters_ && view->image() == image && view->shadowImage() == shadow &&
                               view->settings() == settings && sameParameters;
        if (unchanged)
            return;
        view->usesColorFilters_ = false;
        view->applySettingsImageShadowImage(settings, image, shadow);
        return;
    }
    // The first pass runs with the filters off and so clears the image colour. The second sets the
    // colour again, and skips the settings and images that already match.
    view->usesColorFilters_ = false;
    view->applySettingsImageShadowImage(settings, image, shadow);
    view->usesColorFilters_ = true;
    view->applySettingsImageShadowImage(settings, image, shadow);
}

void HTIconLabelView::applySettingsImageShadowImage(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                    const std::shared_ptr<PWImage>& image,
                                                    const std::shared_ptr<PWImage>& shadow)
{
    if (this->settings() != settings) {
        // The strength depends on the settings' style, so it is worked out again whenever the
        // settings object changes.
        updateForChangedSettings(settings);
        setStrength(labelViewStrengthForSettings(settings));
    }
    if (this->image() != image || shadowImage() != shadow)
        setImageShadowImage(image, shadow);
    // A home-screen label's image is a white mask: through the filters it takes the settings' text
    // colour. An emoji label and the car's labels are drawn in their own colours.
    const bool mask = imageParameters_ && !imageParameters_->containsEmoji() &&
                      imageParameters_->iconLocation() != HTIconLocationCarDisplay;
    setImageColor(usesColorFilters_ && mask && settings ? settings->primaryColor() : nullptr);
}

void HTIconLabelView::_checkInImages()
{
    // The uses go back first, since checkInHeldImages() finds the images through image() and
    // shadowImage(), which the next line clears.
    checkInHeldImages();
    setImageShadowImage(nullptr, nullptr);
}

void HTIconLabelView::checkInHeldImages()
{
    // An image of another kind fails the cast and is left alone; for the shadow,
    // checkinLegibilityImage() makes the same test itself.
    if (auto label = std::dynamic_pointer_cast<HTIconLabelImage>(image()))
        HTIconLabelImage::checkinLabelImage(label);
    if (shadowImage())
        HTIconLabelLegibilityImage::checkinLegibilityImage(shadowImage());
}
