#include "toolkit/PWScreen.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"

#include <mutex>

namespace {

struct Screens {
    std::shared_ptr<PWScreen> main;
    std::shared_ptr<PWScreen> car;
};

// An entry without a positive size and scale is refused: the device file is outside input.
std::shared_ptr<PWScreen> screenFromEntry(const FNValue& entry)
{
    const std::string identifier = entry["Identifier"].stringValue();
    const double width = entry["Width"].doubleValue();
    const double height = entry["Height"].doubleValue();
    const double scale = entry["Scale"].doubleValue(1.0);
    if (!(width > 0 && height > 0 && scale > 0)) {
        FNLogError("PWScreen: ignoring the screen %@ of device.plist: it needs a positive Width, Height and Scale",
                   identifier);
        return nullptr;
    }
    return std::make_shared<PWScreen>(identifier, FNRect::make(0, 0, width, height), scale);
}

const Screens& deviceScreens()
{
    static const Screens screens = [] {
        Screens found;
        std::string error;
        auto device = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist", nullptr, &error);
        if (!device) {
            FNLogError("PWScreen: the device has no readable device.plist: %@", error);
            return found;
        }
        if (const FNValue::Array* entries = (*device)["Screens"].asArray()) {
            for (const FNValue& entry : *entries) {
                auto screen = screenFromEntry(entry);
                if (screen && screen->identifier() == "main" && !found.main)
                    found.main = screen;
                else if (screen && screen->identifier() == "car" && !found.car)
                    found.car = screen;
            }
        }
        return found;
    }();
    return screens;
}

} // namespace

PWScreen::PWScreen(std::string identifier, FNRect referenceBounds, double scale)
    : identifier_(std::move(identifier)), referenceBounds_(referenceBounds), scale_(scale)
{
}

std::shared_ptr<PWScreen> PWScreen::mainScreen()
{
    return deviceScreens().main;
}

std::shared_ptr<PWScreen> PWScreen::_carScreen()
{
    return deviceScreens().car;
}
