/*
 * Supplies the colours for drawing over a background, filling in those not given from the style.
 * Objects are built directly or taken from a mutex-guarded map holding one per style. Their
 * colours can then be compared or written out as a property list.
 */
#include "toolkit/_PWLegibilitySettings.h"

#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWColor.h"

#include <map>
#include <mutex>

namespace {

// Dark marks with a light shadow over a light background; light ones with a dark shadow otherwise.
std::shared_ptr<PWColor> styleColor(long style, double alphaOverLight, double alphaOverDark, bool shadow)
{
    const bool light = style == 1;
    // For style 1, marks get white 0 (true != false) and shadows white 1. For every other style, 0
    // included, it is the reverse: marks 1, shadows 0.
    const double white = light != shadow ? 0 : 1;
    return PWColor::colorWithWhiteAlpha(white, light ? alphaOverLight : alphaOverDark);
}

bool sameColor(const std::shared_ptr<PWColor>& a, const std::shared_ptr<PWColor>& b)
{
    // Two missing colours are equal; a missing one never equals a present one.
    if (!a || !b)
        return a == b;
    return a->isEqual(b.get());
}

} // namespace

// Only the content colour can stay null, as it has no fallback. A default secondary colour is
// black at alpha 0.2 for style 1 and white at 0.3 otherwise.
_PWLegibilitySettings::_PWLegibilitySettings(long style, std::shared_ptr<PWColor> contentColor,
                                             std::shared_ptr<PWColor> primaryColor,
                                             std::shared_ptr<PWColor> secondaryColor,
                                             std::shared_ptr<PWColor> shadowColor)
    : style_(style), contentColor_(std::move(contentColor)),
      primaryColor_(primaryColor ? std::move(primaryColor) : styleColor(style, 1, 1, false)),
      secondaryColor_(secondaryColor ? std::move(secondaryColor) : styleColor(style, 0.2, 0.3, false)),
      shadowColor_(shadowColor ? std::move(shadowColor) : styleColor(style, 0.25, 0.25, true))
{
}

std::shared_ptr<_PWLegibilitySettings> _PWLegibilitySettings::sharedInstanceForStyle(long style)
{
    static std::mutex mutex;
    static std::map<long, std::shared_ptr<_PWLegibilitySettings>> shared;
    // The callback takes the same mutex as the lookups and empties the map, so the next call for a
    // style makes a new object. Callers still holding an old one keep it alive through their own
    // pointer.
    static const FNProcessStateReset kResetShared([] {
        std::lock_guard lock(mutex);
        for (auto& entry : shared)
            FNProcessState::retire(std::move(entry.second));
        shared.clear();
    });
    std::lock_guard lock(mutex);
    // Indexing inserts a null entry for a new style, filled just below under the lock, so
    // concurrent first callers get the same object.
    std::shared_ptr<_PWLegibilitySettings>& settings = shared[style];
    if (!settings)
        settings = std::make_shared<_PWLegibilitySettings>(style, PWColor::colorWithWhiteAlpha(style == 1 ? 1 : 0, 1));
    return settings;
}

bool _PWLegibilitySettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const _PWLegibilitySettings*>(other);
    if (!settings)
        return false;
    if (settings->style_ != style_)
        return false;
    // Stored colours are compared, so one filled in from the style can match an equal one passed
    // explicitly.
    return sameColor(contentColor_, settings->contentColor_) && sameColor(primaryColor_, settings->primaryColor_) &&
           sameColor(secondaryColor_, settings->secondaryColor_) && sameColor(shadowColor_, settings->shadowColor_);
}

std::string _PWLegibilitySettings::description() const
{
    return FNFormat("<_PWLegibilitySettings %p; style = %ld; contentColor = %@>", static_cast<const void*>(this), style_,
                    contentColor_);
}

FNData _PWLegibilitySettings::archivedData() const
{
    FNValue archive = FNValue::dictionary({{"$class", "_PWLegibilitySettings"}, {"style", std::int64_t(style_)}});
    const std::pair<const char*, const std::shared_ptr<PWColor>*> colors[] = {
        {"contentColor", &contentColor_}, {"primaryColor", &primaryColor_}, {"secondaryColor", &secondaryColor_}, {"shadowColor", &shadowColor_}};
    for (const auto& color : colors) {
        double red = 0, green = 0, blue = 0, alpha = 0;
        // A colour that is null or cannot be given as red, green, blue and alpha has its key left
        // out.
        if (*color.second && (*color.second)->getRedGreenBlueAlpha(&red, &green, &blue, &alpha))
            archive.set(color.first, FNValue::array({red, green, blue, alpha}));
    }
    // Empty data means that the archive could not be written.
    return FNPropertyListSerialization::dataWithPropertyList(archive, FNPropertyListFormat::Binary).value_or(FNData());
}
