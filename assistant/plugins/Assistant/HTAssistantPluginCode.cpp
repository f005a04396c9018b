// The code of the assistant's bundle ("Assistant.uibundle"). The assistant itself is another
// program; its user-interface plug-in is the scripted one, whose answers a test or the scenario
// runner sets in its place.
#include "core/HTPluginManager.h"
#include "hearthui/HTUIScriptedPluginController.h"

#include <memory>
#include <utility>

extern "C" {

const unsigned HTPluginInterfaceVersion = kHTPluginInterfaceVersion;

void HTPluginCopyPrincipalClasses(HTPluginClassList* classes)
{
    classes->push_back(HTPluginInstanceClass<HTUIScriptedPluginController>("HTUIScriptedPluginController"));
}

} // extern "C"
