#include "softwareupdate/HTFakeSUDescriptor.h"

#include "deviceproperties/DQDeviceProperties.h"

HTFakeSUDescriptor::HTFakeSUDescriptor()
    : OUDescriptor("Kestra", DQCopyAnswer("ProductVersion").stringValue(), DQCopyAnswer("BuildVersion").stringValue(),
                   "hello, here's a fake terms and conditions sheet")
{
    setPublisher("Varnel");
    setProductSystemName("Kestra");
    setDownloadSize(209715200);
    setPreparationSize(209715200);
    setInstallationSize(16777216);
    setUpdateType(1);
    setDownloadable(true);
    setDownloadableOverCellular(false);
}
