#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using FNSHA256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of the bytes.
FNSHA256Digest FNSHA256(std::span<const std::uint8_t> bytes);
// Where the rounds run: the portable code, or the processor's SHA instructions where it has them
// (what FNSHA256 and the others use when it does). Both give the same digests.
enum class FNSHA256Engine { Portable, Processor };
bool FNSHA256EngineAvailable(FNSHA256Engine engine);
FNSHA256Digest FNSHA256WithEngine(std::span<const std::uint8_t> bytes, FNSHA256Engine engine);
// HMAC with SHA-256.
FNSHA256Digest FNHMACSHA256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// A key stretched from a secret with PBKDF2 over HMAC-SHA-256: `rounds` iterations (at least 1),
// `length` bytes, so guessing a stored secret costs every guess the whole count.
std::vector<std::uint8_t> FNPBKDF2SHA256(std::string_view secret, std::span<const std::uint8_t> salt,
                                         std::uint32_t rounds, std::size_t length);
// Compares two byte strings in a time that depends only on their lengths.
bool FNConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
// Bytes from the system's random source.
std::vector<std::uint8_t> FNRandomBytes(std::size_t count);
// A new random (version 4) UUID in its upper-case text form.
std::string FNRandomUUIDString();
// The upper-case text form of a UUID written as 8-4-4-4-12 hexadecimal digits in either case;
// nothing for any other text.
std::optional<std::string> FNUUIDStringFromString(std::string_view text);
