#include "applications/HTApplication.h"

#include "foundation/FNBundle.h"
#include "groundwork/GWDescriptionBuilder.h"

HTApplication::HTApplication(std::shared_ptr<FNBundle> bundle, std::string bundleIdentifier)
    : bundle_(std::move(bundle)), bundleIdentifier_(std::move(bundleIdentifier))
{
}

const std::string& HTApplication::path() const
{
    return bundle_->bundlePath();
}

std::string HTApplication::displayName() const
{
    for (const char* key : {kFCBundleDisplayNameKey, kFCBundleNameKey}) {
        const FNValue name = bundle_->objectForInfoDictionaryKey(key);
        if (name.isString() && !name.asString()->empty())
            return *name.asString();
    }
    return bundleIdentifier_;
}

bool HTApplication::isSystemApplication() const
{
    return bundle_->objectForInfoDictionaryKey("HTApplicationType") == FNValue("System");
}

std::string HTApplication::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    return builder->build();
}
