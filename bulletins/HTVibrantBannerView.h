#pragma once

#include <memory>

class PWColor;

// The elements of a banner whose colours the banner's chrome hands on.
inline constexpr int HTVibrantBannerElementGrabber = 0;
inline constexpr int HTVibrantBannerElementRelevanceDate = 1;

// A banner view whose elements take their colours from outside.
class HTVibrantBannerView {
public:
    virtual ~HTVibrantBannerView() = default;
    // The colour the view's kind gives the element; none for an element it does not colour.
    virtual std::shared_ptr<PWColor> defaultColorForElement(int element) const = 0;
    // The element's colour now; none when the element is not coloured that way just now.
    virtual std::shared_ptr<PWColor> colorForElement(int element) const = 0;
    virtual void setColorForElement(const std::shared_ptr<PWColor>& color, int element) = 0;
};
