#include "hearthuiservices/HTUISound.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string HTUISound::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(soundType_, "type");
    builder->appendUnsignedInteger(systemSoundID_, "systemSoundID");
    if (!ringtoneName_.empty())
        builder->appendString(ringtoneName_, "ringtone");
    if (!toneIdentifier_.empty())
        builder->appendString(toneIdentifier_, "tone");
    return builder->build();
}
