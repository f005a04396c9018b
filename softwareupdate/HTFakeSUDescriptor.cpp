#include "softwareupdate/HTFakeSUDescriptor.h"

#include "deviceproperties/DQDeviceProperties.h"

HTFakeSUDescriptor::HTFakeSUDescriptor()
    : OUDescriptor("Kestra", DQCopyAnswer("ProductVersion").stringValue(), DQCopyAnswer("BuildVersion").stringValue(),
                   "hello, here's a fake terms and conditions sheet")
{
    setInstallationSize(16777216);
}
