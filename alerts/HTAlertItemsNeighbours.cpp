#include "alerts/HTAlertItemsNeighbours.h"

#include "core/Hearth.h"
#include "graphicsevents/GRServices.h"
#include "homescreen/HTIconController.h"
#include "login/HTUserSessionController.h"

bool HTNeighbourIsLoggingOut()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    auto sessions = hearth ? hearth->userSessionController() : nullptr;
    return sessions && sessions->isLoggingOut();
}

bool HTNeighbourIsHardwareKeyboardAttached()
{
    return GREventIsHardwareKeyboardAttached();
}

void HTNeighbourNoteIconViewCovered()
{
    // A controller not made yet holds no grabbed icon.
    if (auto icons = HTIconController::sharedInstanceIfExists())
        icons->noteViewCovered();
}

std::optional<std::string> HTNeighbourAddExternalDocumentToBundle(const std::string&, const std::string&)
{
    return std::nullopt;
}

std::string HTNeighbourTypeIdentifierForFilenameExtension(const std::string& extension)
{
    return "dyn.ext." + extension;
}
