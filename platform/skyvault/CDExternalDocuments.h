#pragma once

#include <optional>
#include <string>
#include <vector>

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
