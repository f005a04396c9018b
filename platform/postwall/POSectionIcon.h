#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One picture of a section's icon, for one icon format: image data (an encoded picture at the
// main screen's scale), an image named in a bundle, or an image file. A precomposed picture is
// shown as it is; any other gets the application-icon treatment of its format.
class POSectionIconVariant : public FNObject {
public:
    static std::shared_ptr<POSectionIconVariant> variantWithFormatImageData(int format, std::string imageData);
    static std::shared_ptr<POSectionIconVariant> variantWithFormatImageNameInBundle(int format, std::string imageName,
                                                                                  std::string bundlePath);
    static std::shared_ptr<POSectionIconVariant> variantWithFormatImagePath(int format, std::string imagePath);

    int format() const { return format_; }
    const std::optional<std::string>& imageData() const { return imageData_; }
    const std::optional<std::string>& imageName() const { return imageName_; }
    const std::optional<std::string>& bundlePath() const { return bundlePath_; }
    const std::optional<std::string>& imagePath() const { return imagePath_; }
    bool isPrecomposed() const { return precomposed_; }
    void setPrecomposed(bool precomposed) { precomposed_ = precomposed; }

    std::string description() const override;

private:
    explicit POSectionIconVariant(int format) : format_(format) {}

    int format_;
    std::optional<std::string> imageData_;
    std::optional<std::string> imageName_;
    std::optional<std::string> bundlePath_;
    std::optional<std::string> imagePath_;
    bool precomposed_ = false;
};

// The icon a section shows beside its bulletins and in its settings, when it has one of its own
// rather than its application's: a picture per icon format.
class POSectionIcon : public FNObject {
public:
    void addVariant(std::shared_ptr<POSectionIconVariant> variant);
    const std::vector<std::shared_ptr<POSectionIconVariant>>& variants() const { return variants_; }
    // The variant made for the format, else the first (the application-icon treatment fits it to
    // the format); none without variants.
    std::shared_ptr<POSectionIconVariant> _bestVariantForFormat(int format) const;

    std::string description() const override;

private:
    std::vector<std::shared_ptr<POSectionIconVariant>> variants_;
};
