#include "login/HTUserSessionController.h"

#include "deviceproperties/DQDeviceProperties.h"

HTUserSessionController::HTUserSessionController() : multiUserSupported_(DQGetBoolAnswer("MultiUserMode")) {}
