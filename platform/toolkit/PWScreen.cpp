#include "toolkit/PWScreen.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <cmath>
#include <mutex>
#include <optional>

namespace {

struct ScreenList {
    std::mutex mutex;
    bool loaded = false;
    std::vector<std::shared_ptr<PWScreen>> screens;
};

ScreenList& screenList()
{
    static ScreenList list;
    return list;
}

std::optional<double> positiveNumber(const FNValue& value)
{
    if (!value.isInteger() && !value.isReal())
        return std::nullopt;
    const double number = value.doubleValue();
    if (!std::isfinite(number) || number <= 0)
        return std::nullopt;
    return number;
}

// A screen from one entry, or nothing with the reason.
std::shared_ptr<PWScreen> screenFromEntry(const FNValue& entry, std::size_t index, std::string& reason)
{
    if (!entry.isDictionary()) {
        reason = "not a dictionary";
        return nullptr;
    }
    const std::optional<double> width = positiveNumber(entry["Width"]);
    const std::optional<double> height = positiveNumber(entry["Height"]);
    const std::optional<double> scale = positiveNumber(entry["Scale"]);
    if (!width || !height || !scale) {
        reason = "no positive Width, Height and Scale";
        return nullptr;
    }
    const FNValue& nativeScale = entry["NativeScale"];
    if (!nativeScale.isNull() && !positiveNumber(nativeScale)) {
        reason = "a NativeScale that is not a positive number";
        return nullptr;
    }
    const FNValue& identifier = entry["Identifier"];
    return std::make_shared<PWScreen>(identifier.isString() ? *identifier.asString() : FNFormat("screen-%zu", index),
                                      FNSize{*width, *height}, *scale, positiveNumber(nativeScale).value_or(*scale),
                                      entry["Car"].boolValue());
}

std::vector<std::shared_ptr<PWScreen>> readScreens()
{
    const FNValue entries = DQCopyDeviceDescription()["Screens"];
    if (!entries.isArray() && !entries.isNull())
        FNLogError("Screens: \"Screens\" of \"/device.plist\" is not a list; it is left out");
    std::vector<std::shared_ptr<PWScreen>> screens;
    std::shared_ptr<PWScreen> main;
    for (std::size_t index = 0; index < entries.count(); ++index) {
        std::string reason;
        std::shared_ptr<PWScreen> screen = screenFromEntry(entries[index], index, reason);
        if (!screen)
            FNLogError("Screens: entry %zu of \"/device.plist\" has %@; it is left out", index, reason);
        else if (!main && !screen->hts_isCarScreen())
            main = screen;
        else
            screens.push_back(screen);
    }
    if (!main) {
        FNLogError("Screens: \"/device.plist\" describes no main screen; a 320 x 568 screen at scale 2 stands in");
        main = std::make_shared<PWScreen>("main", FNSize{320, 568}, 2.0, 2.0, false);
    }
    screens.insert(screens.begin(), main);
    return screens;
}

std::vector<std::shared_ptr<PWScreen>> loadedScreens()
{
    ScreenList& list = screenList();
    std::lock_guard lock(list.mutex);
    if (!list.loaded) {
        list.screens = readScreens();
        list.loaded = true;
    }
    return list.screens;
}

} // namespace

PWScreen::PWScreen(std::string identifier, FNSize size, double scale, double nativeScale, bool carScreen)
    : identifier_(std::move(identifier)), size_(size), scale_(scale), nativeScale_(nativeScale), carScreen_(carScreen)
{
}

std::shared_ptr<PWScreen> PWScreen::mainScreen()
{
    return loadedScreens().front();
}

std::vector<std::shared_ptr<PWScreen>> PWScreen::screens()
{
    return loadedScreens();
}

std::shared_ptr<PWScreen> PWScreen::_carScreen()
{
    for (const std::shared_ptr<PWScreen>& screen : loadedScreens())
        if (screen->hts_isCarScreen())
            return screen;
    return nullptr;
}

void PWScreen::_reloadScreensForTesting()
{
    ScreenList& list = screenList();
    std::lock_guard lock(list.mutex);
    list.loaded = false;
    list.screens.clear();
}

std::string PWScreen::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier")
        .appendString(FNStringFromRect(_referenceBounds()), "bounds")
        .appendDouble(scale_, "scale")
        .appendBoolIfYes(carScreen_, "car");
    return builder->build();
}
