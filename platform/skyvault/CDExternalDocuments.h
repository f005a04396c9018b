#pragma once

#include <optional>
#include <string>
#include <vector>

// A container of the cloud-documents store: its identifier and the applications whose documents it
// holds.
struct CDContainer {
    std::string identifier;
    std::vector<std::string> bundleIdentifiers;
};

// The entitlement listing the containers an application keeps documents in.
inline constexpr const char* kCDContainerIdentifiersEntitlement = "com.varnel.developer.cloud-container-identifiers";
// Where the simulated store keeps its documents on the device: one folder per container, named by
// its identifier, and the list of each container's applications ("Containers.plist": identifier to
// array of bundle identifiers).
inline constexpr const char* kCDStoreDirectory = "/home/Library/CloudDocuments";

// The container holding the document at the file URL ("file://" and a device path, percent-escaped);
// none for a document outside the store, in no listed container, or a URL that names no file.
// Reads the device: not for the main thread.
std::optional<CDContainer> CDContainerForURL(const std::string& url);

// The cloud-documents service's hand-over of a document to an application: the document at the
// URL is added to the container of the application with the bundle identifier. Answers at once:
// none when the document was added, else the error. The service is simulated: it keeps what it
// was given, and a test can make it refuse an application.
std::optional<std::string> CDAddExternalDocumentToBundle(const std::string& url, const std::string& bundleIdentifier);

class CDExternalDocumentsSimulation {
public:
    struct Addition {
        std::string url;
        std::string bundleIdentifier;
        bool operator==(const Addition&) const = default;
    };
    // Every later addition to this application fails with the error.
    static void setError(const std::string& bundleIdentifier, const std::string& error);
    // The documents added, oldest first.
    static std::vector<Addition> additions();
};
