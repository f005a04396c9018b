#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ARApplicationProxy;
class SHApplicationLibrary;

// A document as the registry answers questions about it: its type (given, else from its MIME type,
// else from its file name's extension) and the installed applications that declare they open it
// ("FCBundleDocumentTypes", each with its "TIItemContentTypes"; a document conforming to a
// declared type counts). Any thread.
class ARDocumentProxy : public FNObject {
public:
    static std::shared_ptr<ARDocumentProxy> documentProxyForNameTypeMIMEType(const std::string& name,
                                                                          const std::optional<std::string>& type,
                                                                          const std::optional<std::string>& MIMEType);
    const std::string& name() const { return name_; }
    const std::string& typeIdentifier() const { return typeIdentifier_; }

    // In the library's order of applications.
    std::vector<std::shared_ptr<ARApplicationProxy>> applicationsAvailableForOpening(
        const std::shared_ptr<SHApplicationLibrary>& library = nullptr) const;

    ARDocumentProxy(std::string name, std::string typeIdentifier) : name_(std::move(name)), typeIdentifier_(std::move(typeIdentifier)) {}

private:
    const std::string name_;
    const std::string typeIdentifier_;
};
