#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The software-update manager's errors.
inline constexpr const char* OUErrorDomain = "OUErrorDomain";
// User-info keys of its errors: the unmet installation constraints (a number mask), whether an
// automatic download will be tried again, whether the user asked for the cancellation.
inline constexpr const char* kOUInstallationConstraintsUnmetKey = "OUInstallationConstraintsUnmet";
inline constexpr const char* kOUAutodownloadWillRetryKey = "OUAutodownloadWillRetry";
inline constexpr const char* kOUUserRequestedKey = "OUUserRequested";
// The download phases the shell tells apart.
inline constexpr const char* kOUDownloadPhaseFetching = "OUDownloadPhaseFetching";
inline constexpr const char* kOUDownloadPhaseUpdateFetchingQueuedRemote = "OUDownloadPhaseUpdateFetchingQueuedRemote";

struct OUError {
    std::string domain = OUErrorDomain;
    std::int64_t code = 0;
    FNValue userInfo = FNValue::dictionary();

    bool isManagerError(std::int64_t wanted) const { return domain == OUErrorDomain && code == wanted; }
    std::string description() const;
};

// One operating-system update the manager offers.
class OUDescriptor : public FNObject {
public:
    OUDescriptor(std::string name, std::string productVersion, std::string productBuildVersion,
                 std::string termsText = {});

    const std::string& humanReadableUpdateName() const { return name_; }
    const std::string& productVersion() const { return productVersion_; }
    const std::string& productBuildVersion() const { return productBuildVersion_; }
    // The licence terms the user agrees to before installing; empty when there are none.
    const std::string& termsText() const { return termsText_; }
    // Bytes the installation needs on the device.
    std::uint64_t installationSize() const { return installationSize_; }
    void setInstallationSize(std::uint64_t bytes) { installationSize_ = bytes; }
    // Who publishes it and the system it installs.
    const std::string& publisher() const { return publisher_; }
    void setPublisher(std::string publisher) { publisher_ = std::move(publisher); }
    const std::string& productSystemName() const { return productSystemName_; }
    void setProductSystemName(std::string name) { productSystemName_ = std::move(name); }
    // Bytes to fetch, and bytes its preparation needs before the installation.
    std::uint64_t downloadSize() const { return downloadSize_; }
    void setDownloadSize(std::uint64_t bytes) { downloadSize_ = bytes; }
    std::uint64_t preparationSize() const { return preparationSize_; }
    void setPreparationSize(std::uint64_t bytes) { preparationSize_ = bytes; }
    // The manager's kind of update (1: a whole system).
    int updateType() const { return updateType_; }
    void setUpdateType(int type) { updateType_ = type; }
    bool isDownloadable() const { return downloadable_; }
    void setDownloadable(bool downloadable) { downloadable_ = downloadable; }
    bool isDownloadableOverCellular() const { return downloadableOverCellular_; }
    void setDownloadableOverCellular(bool downloadable) { downloadableOverCellular_ = downloadable; }
    std::string description() const override;

private:
    std::uint64_t installationSize_ = 0;
    std::uint64_t downloadSize_ = 0;
    std::uint64_t preparationSize_ = 0;
    int updateType_ = 0;
    bool downloadable_ = true;
    bool downloadableOverCellular_ = false;
    std::string publisher_;
    std::string productSystemName_;
    std::string name_;
    std::string productVersion_;
    std::string productBuildVersion_;
    std::string termsText_;
};

struct OUDownloadMetadata {
    bool isAutoDownload = false;
    // 1: a background download the user was never told of.
    int activeDownloadPolicyType = 0;
};

struct OUDownloadProgress {
    std::string phase = kOUDownloadPhaseFetching;
    double percentComplete = 0;
    bool isDone = false;
};

class OUDownload : public FNObject {
public:
    OUDownload(std::shared_ptr<OUDescriptor> descriptor, OUDownloadMetadata metadata);

    const std::shared_ptr<OUDescriptor>& descriptor() const { return descriptor_; }
    const OUDownloadMetadata& metadata() const { return metadata_; }
    const OUDownloadProgress& progress() const { return progress_; }
    void setProgress(OUDownloadProgress progress) { progress_ = std::move(progress); }
    std::string description() const override;

private:
    std::shared_ptr<OUDescriptor> descriptor_;
    OUDownloadMetadata metadata_;
    OUDownloadProgress progress_;
};

// When the manager expects to install an update it was allowed to install unattended.
struct OUAutoInstallForecast {
    std::optional<FNDate> suStartDate;
    std::optional<FNDate> suEndDate;
};

// Network types of the manager's monitor.
enum OUNetworkType : int { OUNetworkTypeNone = 0, OUNetworkTypeWifi = 1, OUNetworkTypeCellular = 2 };
std::string OUStringFromNetworkType(int type);

// The battery charge (a fraction) below which the manager will not install off power.
inline double OURequiredBatteryLevelForInstall()
{
    return 0.5;
}
