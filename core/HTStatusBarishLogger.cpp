/*
 * Takes the status bar's log level as the destinations that override the file logger's, 0 meaning
 * no override.
 */
#include "core/HTStatusBarishLogger.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

void HTStatusBarishLogger::reloadFromDefaults()
{
    customDestinations_ = HTDefaults::localDefaults()->statusBarDefaults()->statusBarLogLevel();
    useCustomDestinations_ = customDestinations_ != 0;
    // Comes last, so that logDestinations() already answers by the new values during the base
    // class's reload.
    HTAreaFileLogger::reloadFromDefaults();
}
