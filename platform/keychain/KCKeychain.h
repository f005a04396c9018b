#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNValue.h"

// Keychain item attributes and the results the shell reads.
inline constexpr const char* kKCClass = "class";
inline constexpr const char* kKCClassInternetPassword = "inet";
inline constexpr const char* kKCClassGenericPassword = "genp";
inline constexpr const char* kKCAttrProtocol = "ptcl";
inline constexpr const char* kKCAttrProtocolHTTPS = "htps";
inline constexpr const char* kKCAttrAuthenticationType = "atyp";
inline constexpr const char* kKCAttrAuthenticationTypeHTMLForm = "form";
inline constexpr const char* kKCAttrSecurityDomain = "sdmn";
inline constexpr const char* kKCAttrService = "svce";
inline constexpr long kKCSuccess = 0;
inline constexpr long kKCErrorItemNotFound = -25300;

// The device's keychain: items are dictionaries of attributes (secrets are not modelled). Deleting
// removes every item whose attributes include all of the query's; it answers kKCErrorItemNotFound
// when none matched. Every delete is recorded. Thread-safe.
long KCKeychainItemDelete(const FNValue& query);
void KCKeychainAddItemForSimulation(const FNValue& attributes);
std::size_t KCKeychainItemCountForSimulation();
FNCallRecorder& KCKeychainRecorder();
