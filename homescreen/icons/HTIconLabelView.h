#pragma once

#include "toolkit/_PWLegibilityView.h"

#include <memory>

class HTIconLabelImageParameters;
class _PWLegibilitySettings;

// An icon's name under its image: the shared label image of its parameters over the matching
// shared shadow image. The view holds exactly one of each, checked out for its parameters, and
// gives them back when it switches parameters or goes away.
class HTIconLabelView : public _PWLegibilityView {
public:
    explicit HTIconLabelView(std::shared_ptr<_PWLegibilitySettings> settings);
    ~HTIconLabelView() override;

    // A new label view with no images and user interaction off, filled for the parameters.
    static std::shared_ptr<HTIconLabelView>
    newIconLabelViewWithSettingsImageParameters(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                const std::shared_ptr<HTIconLabelImageParameters>& parameters);
    // Equal parameters keep the images; new ones check out new images first, then give back the
    // old. Nothing without a view.
    static void updateIconLabelViewWithSettingsImageParameters(const std::shared_ptr<HTIconLabelView>& view,
                                                               const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                               const std::shared_ptr<HTIconLabelImageParameters>& parameters);

    const std::shared_ptr<HTIconLabelImageParameters>& imageParameters() const { return imageParameters_; }
    void setImageParameters(std::shared_ptr<HTIconLabelImageParameters> parameters)
    {
        imageParameters_ = std::move(parameters);
    }
    // Whether the label is tinted through colour filters (every label but an emoji one on a dark
    // style, which keeps the emoji's own colours).
    bool usesColorFilters() const { return usesColorFilters_; }
    void _checkInImages();

private:
    void checkInHeldImages();
    void applySettingsImageShadowImage(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                       const std::shared_ptr<PWImage>& image, const std::shared_ptr<PWImage>& shadow);

    std::shared_ptr<HTIconLabelImageParameters> imageParameters_;
    bool usesColorFilters_ = false;
};
