#pragma once

#include <optional>
#include <string>

// Tag classes a type is looked up by.
inline constexpr const char* kTITagClassFilenameExtension = "tag.filename-extension";
inline constexpr const char* kTITagClassMIMEType = "tag.mime-type";

// The registry's uniform type identifiers: the identifier preferred for a tag (a filename
// extension or a MIME type, matched without regard to case), among those conforming to the given
// type when one is given. A tag no declared type claims gets a dynamic identifier made from the
// tag itself, the same one each time; it holds only letters, digits, '.' and '-'. Any thread.
std::string TITypeCreatePreferredIdentifierForTag(const std::string& tagClass, const std::string& tag,
                                                  const std::optional<std::string>& conformingToIdentifier = std::nullopt);
// Whether a type is, or conforms to, another (through the declared parents).
bool TITypeConformsTo(const std::string& identifier, const std::string& conformsToIdentifier);
