#include "homescreen/HTIconListDeviceFacts.h"

#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "deviceproperties/DQQuestionUpdates.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"

#include <cmath>
#include <cstdint>

namespace {

// What the facts take from the device's answers, kept until an answer may have changed or the
// screen they were worked out for did. Per thread, so no lock is needed.
struct KeptAnswerFacts {
    bool valid = false;
    std::uint64_t generation = 0;
    double referenceHeight = 0;
    bool hasShell = false;
    int deviceClass = -1;
    int rotationStyle = 0;
};

thread_local KeptAnswerFacts keptAnswerFacts;

} // namespace

HTIconListDeviceFacts HTIconListDeviceFacts::current()
{
    HTIconListDeviceFacts facts;
    if (const std::shared_ptr<PWScreen> screen = PWScreen::mainScreen())
        facts.referenceHeight = screen->_referenceBounds().size.height;
    facts.screenScale = HTIconMainScreenScale();
    const std::shared_ptr<Hearth> hearth = Hearth::sharedApplicationIfExists();
    // The layout asks for these facts for every icon it places; reading the answers is the dear part.
    const std::uint64_t generation = DQAnswersGeneration();
    KeptAnswerFacts& kept = keptAnswerFacts;
    if (!kept.valid || kept.generation != generation || kept.referenceHeight != facts.referenceHeight ||
        kept.hasShell != (hearth != nullptr)) {
        const std::optional<std::string> deviceClass = HTPlatformController::sharedInstance()->deviceClass();
        if (deviceClass == "tablet")
            facts.deviceClass = 2;
        else if (deviceClass == "phone")
            facts.deviceClass = 1;
        if (hearth)
            facts.rotationStyle = hearth->homeScreenRotationStyle();
        else
            facts.rotationStyle =
                facts.isTabletClass() ? 1 : facts.isPhoneClass() && facts.referenceHeight > 667 ? 2 : 0;
        kept = {true, generation, facts.referenceHeight, hearth != nullptr, facts.deviceClass, facts.rotationStyle};
    }
    facts.deviceClass = kept.deviceClass;
    facts.rotationStyle = kept.rotationStyle;
    // The home screen's own style: an alert's wish does not move the grid.
    facts.doubleHeightStatusBar =
        PWStatusBarStyleIsDoubleHeight(hearth ? hearth->currentHomescreenStatusBarStyleWithoutConsideringAlerts() : HTDefaultStatusBarStyle());
    return facts;
}

double HTIconListFloorToPixels(double value, double scale)
{
    if (!(scale > 0))
        scale = 1;
    // A hair of tolerance, so a product like 27.999999 still lands on pixel 28.
    return std::floor(value * scale + 1e-6) / scale;
}
