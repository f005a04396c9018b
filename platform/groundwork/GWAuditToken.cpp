#include "groundwork/GWAuditToken.h"

#include "foundation/FNLog.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWHashBuilder.h"

GWAuditToken::GWAuditToken(const Words& words) : words_(words) {}

std::shared_ptr<GWAuditToken> GWAuditToken::tokenWithWords(const Words& words)
{
    return std::make_shared<GWAuditToken>(words);
}

std::shared_ptr<GWAuditToken> GWAuditToken::tokenWithFields(const Fields& fields)
{
    return tokenWithWords({fields.auid, fields.euid, fields.egid, fields.ruid, fields.rgid,
                           static_cast<std::uint32_t>(fields.pid), fields.asid, fields.pidVersion});
}

std::shared_ptr<GWAuditToken> GWAuditToken::tokenWithBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != byteCount) {
        FNLogError("Refusing an audit token of %zu bytes; a token has %zu", bytes.size(), byteCount);
        return nullptr;
    }
    Words words{};
    for (std::size_t word = 0; word < words.size(); ++word)
        for (std::size_t byte = 0; byte < 4; ++byte)
            words[word] |= static_cast<std::uint32_t>(bytes[word * 4 + byte]) << (8 * byte);
    return tokenWithWords(words);
}

FNData GWAuditToken::bytes() const
{
    FNData bytes;
    for (std::uint32_t word : words_)
        for (std::size_t byte = 0; byte < 4; ++byte)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * byte)));
    return bytes;
}

GWAuditToken::Fields GWAuditToken::fields() const
{
    return {auid(), euid(), egid(), ruid(), rgid(), pid(), asid(), pidVersion()};
}

bool GWAuditToken::isEqual(const FNObject* other) const
{
    auto token = dynamic_cast<const GWAuditToken*>(other);
    return token && token->words_ == words_;
}

std::size_t GWAuditToken::hash() const
{
    GWHashBuilder builder;
    for (std::uint32_t word : words_)
        builder.appendUnsignedInteger(word);
    return builder.hash();
}

std::string GWAuditToken::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(pid(), "pid");
    builder->appendUnsignedInteger(pidVersion(), "pidversion");
    builder->appendUnsignedInteger(euid(), "euid");
    builder->appendUnsignedInteger(egid(), "egid");
    return builder->build();
}
