/*
 * Keeps the list of enabled log types, read from the defaults on the first question and again on
 * each reload, which also makes the workspace logger re-read its switch.
 */
#include "stagehand/SHPreferences.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"
#include "stagehand/SHWorkspaceLogger.h"

#include <algorithm>

std::shared_ptr<SHPreferences> SHPreferences::sharedInstance()
{
    static FNProcessWide<SHPreferences> shared;
    return shared.get();
}

bool SHPreferences::isLogEnabled(const std::string& logType) const
{
    if (!loaded_)
        const_cast<SHPreferences*>(this)->reload();
    return std::find(loggingTypes_.begin(), loggingTypes_.end(), logType) != loggingTypes_.end();
}

void SHPreferences::reload()
{
    // Set first, so that a question asked while the reload is running does not start another one.
    loaded_ = true;
    reloads_ += 1;
    auto defaults = FNUserDefaults::withDomain(SHPreferenceDomain);
    defaults->synchronize();
    loggingTypes_.clear();
    const FNValue types = defaults->arrayForKey(SHLoggingTypesKey);
    // A value that is no list leaves every type off, and entries that are not strings are skipped.
    if (types.isArray())
        for (const FNValue& type : *types.asArray())
            if (type.isString())
                loggingTypes_.push_back(type.stringValue());
    SHWorkspaceLogger::sharedInstance()->reloadFromDefaults();
}
