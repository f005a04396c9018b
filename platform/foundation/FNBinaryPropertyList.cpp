// The binary form: "bplist00", the objects, a table of their offsets and a 32-byte trailer (offset
// size, reference size, object count, top object, table offset). Containers hold object numbers
// ("references") of the given size; every number is big-endian.
#include "foundation/FNPropertyListCodec.h"

#include "foundation/FNFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kTrailerSize = 32;
// A short string is read as a whole inline block, which may run on into the trailer.
static_assert(kTrailerSize > FNValueString::kInlineCapacity);
constexpr std::size_t kHeaderSize = kFNBinaryPropertyListMagic.size();

enum Marker : std::uint8_t {
    kNull = 0x00,
    kFalse = 0x08,
    kTrue = 0x09,
    kInteger = 0x10,
    kReal = 0x20,
    kDate = 0x33,
    kData = 0x40,
    kASCIIString = 0x50,
    kUTF16String = 0x60,
    kUID = 0x80,
    kArray = 0xA0,
    kSet = 0xC0,
    kDictionary = 0xD0,
};

// A number of the word's size, in one load.
template <typename Word> [[gnu::always_inline]] inline Word loadBigEndian(const std::uint8_t* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof(Word));
    if constexpr (std::endian::native == std::endian::little)
        word = sizeof(Word) == 4 ? Word(__builtin_bswap32(std::uint32_t(word))) : Word(__builtin_bswap64(word));
    return word;
}

[[gnu::always_inline]] inline std::uint64_t readBigEndian(const std::uint8_t* bytes, std::size_t size)
{
    switch (size) {
    case 1:
        return bytes[0];
    case 2:
        return std::uint64_t(bytes[0]) << 8 | bytes[1];
    // Stamps and times are 4 and 8-byte numbers: one load each rather than a byte at a time.
    case 4:
        return loadBigEndian<std::uint32_t>(bytes);
    case 8:
        return loadBigEndian<std::uint64_t>(bytes);
    default: {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = (value << 8) | bytes[i];
        return value;
    }
    }
}

// A number of size bytes (1 to 8) where eight bytes may be read: one load, whatever the size.
[[gnu::always_inline]] inline std::uint64_t readBigEndianWindow(const std::uint8_t* bytes, unsigned shift)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word >> shift;
}

inline void storeBigEndian(std::uint8_t* out, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = size; i-- > 0; value >>= 8)
        out[i] = static_cast<std::uint8_t>(value);
}

void appendBigEndian(std::string& out, std::uint64_t value, std::size_t size)
{
    char bytes[8];
    storeBigEndian(reinterpret_cast<std::uint8_t*>(bytes), value, size);
    out.append(bytes, size);
}

// The fewest of 1, 2, 4 or 8 bytes that hold the value.
std::size_t sizeFor(std::uint64_t value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

// Eight bytes at a time, the last eight (or four) overlapping those before.
[[gnu::always_inline]] inline bool isASCII(std::string_view text)
{
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t high = 0;
    if (size >= 8) {
        std::uint64_t word;
        for (std::size_t i = 0; i + 8 < size; i += 8) {
            std::memcpy(&word, bytes + i, 8);
            high |= word;
        }
        std::memcpy(&word, bytes + size - 8, 8);
        high |= word;
    } else if (size >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        high = first | last;
    } else {
        for (std::size_t i = 0; i < size; ++i)
            high |= static_cast<unsigned char>(bytes[i]);
    }
    return (high & 0x8080808080808080ull) == 0;
}

// ---- writing

// A quick hash of a scalar's few bytes, eight at a time.
std::uint32_t hashOf(std::string_view bytes)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = bytes.size() * kMultiplier;
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (left > 0) {
        // The last one to seven bytes, read as two overlapping halves or byte by byte.
        std::uint64_t word;
        if (left >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, at, 4);
            std::memcpy(&high, at + left - 4, 4);
            word = low | std::uint64_t(high) << 32;
        } else {
            word = std::uint64_t(std::uint8_t(at[0])) | std::uint64_t(std::uint8_t(at[left / 2])) << 8 |
                   std::uint64_t(std::uint8_t(at[left - 1])) << 16;
        }
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    // Every bit of the input reaches the low bits the table looks at.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

void appendInteger(std::string& out, std::int64_t value)
{
    // 1, 2 and 4-byte integers are unsigned; only the 8-byte form is signed.
    const std::size_t size = value < 0 ? 8 : sizeFor(static_cast<std::uint64_t>(value));
    out += static_cast<char>(kInteger | std::countr_zero(size));
    appendBigEndian(out, static_cast<std::uint64_t>(value), size);
}

void appendHeader(std::string& out, Marker marker, std::size_t count)
{
    if (count < 15) {
        out += static_cast<char>(marker | count);
        return;
    }
    out += static_cast<char>(marker | 0x0F);
    appendInteger(out, static_cast<std::int64_t>(count));
}

// The code points of valid UTF-8, one at a time.
template <typename Visit> void forEachCodePoint(std::string_view text, Visit visit)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = bytes[i];
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (bytes[i + k] & 0x3F);
        i += length;
        visit(code);
    }
}

void appendUTF16(std::string& out, std::string_view text)
{
    std::size_t units = 0;
    forEachCodePoint(text, [&](std::uint32_t code) { units += code >= 0x10000 ? 2 : 1; });
    appendHeader(out, kUTF16String, units);
    forEachCodePoint(text, [&](std::uint32_t code) {
        if (code >= 0x10000) {
            code -= 0x10000;
            appendBigEndian(out, 0xD800 + (code >> 10), 2);
            appendBigEndian(out, 0xDC00 + (code & 0x3FF), 2);
        } else {
            appendBigEndian(out, code, 2);
        }
    });
}

// Objects are encoded one after another into one buffer, in object-number order; a container's
// references are filled in apart and interleaved only when the file is put together, once the
// number of objects (and so the size of a reference) is known.
// One object as it will be written: its bytes in the buffer (a scalar's, or a container's marker
// and count) up to the next object's, then for a container its run of references. Containers
// reserve their runs in object order, so the runs follow one another.
struct BinaryObject {
    std::size_t start;
    std::size_t referenceCount;
};

// The open-addressed table of scalars written so far: the hash of its bytes and its object number.
// A slot is taken only when it carries the current call's generation, so the table is emptied
// between calls without being cleared.
struct BinaryScalarSlot {
    std::uint32_t hash = 0;
    std::uint32_t object = 0;
    std::uint32_t generation = 0;
};

// What the writer works in, kept on the thread between calls.
struct BinaryWriterScratch {
    std::vector<BinaryObject> objects;
    std::vector<std::uint32_t> references;
    std::vector<BinaryScalarSlot> slots;
    std::string encoded; // every object's bytes but references, in object-number order
    std::uint32_t generation = 0;

    void clear()
    {
        objects.clear();
        references.clear();
        encoded.clear();
        if (++generation == 0) { // wrapped: no slot may look taken
            std::fill(slots.begin(), slots.end(), BinaryScalarSlot{});
            generation = 1;
        }
    }

    // Gives back what grew past the limit.
    void trim()
    {
        const std::size_t size = objects.capacity() * sizeof(BinaryObject) +
                                 references.capacity() * sizeof(std::uint32_t) +
                                 slots.capacity() * sizeof(BinaryScalarSlot) + encoded.capacity();
        if (size > kFNPropertyListScratchLimit)
            *this = BinaryWriterScratch{};
    }
};

class BinaryWriter {
public:
    BinaryWriter(BinaryWriterScratch& scratch, std::string* error)
        : objects_(scratch.objects), references_(scratch.references), slots_(scratch.slots),
          encoded_(scratch.encoded), error_(error)
    {
        scratch.clear();
        generation_ = scratch.generation;
    }

    std::optional<FNData> write(const FNValue& root)
    {
        std::uint64_t top = 0;
        if (!add(root, 0, top))
            return std::nullopt;

        const std::size_t referenceSize = sizeFor(objects_.size() - 1);
        const std::uint64_t tableOffset = kHeaderSize + encoded_.size() + references_.size() * referenceSize;
        const std::uint64_t lastOffset = tableOffset - (encoded_.size() - objects_.back().start) -
                                         objects_.back().referenceCount * referenceSize;
        const std::size_t offsetSize = sizeFor(lastOffset);

        FNData out(tableOffset + objects_.size() * offsetSize + kTrailerSize);
        std::uint8_t* at = out.data();
        std::memcpy(at, kFNBinaryPropertyListMagic.data(), kHeaderSize);
        at += kHeaderSize;
        std::uint8_t* table = out.data() + tableOffset;
        // Each object's bytes run up to the next object's; scalars between containers are copied
        // in one run, and a container's references follow its bytes.
        const std::uint32_t* reference = references_.data();
        std::size_t runStart = 0;
        auto flushRun = [&](std::size_t end) {
            std::memcpy(at, encoded_.data() + runStart, end - runStart);
            at += end - runStart;
            runStart = end;
        };
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const Object& object = objects_[i];
            storeBigEndian(table, static_cast<std::uint64_t>(at - out.data()) + (object.start - runStart), offsetSize);
            table += offsetSize;
            if (object.referenceCount == 0)
                continue;
            flushRun(i + 1 < objects_.size() ? objects_[i + 1].start : encoded_.size());
            for (std::size_t k = 0; k < object.referenceCount; ++k, at += referenceSize)
                storeBigEndian(at, *reference++, referenceSize);
        }
        flushRun(encoded_.size());
        std::uint8_t* trailer = table;
        std::memset(trailer, 0, 6);
        trailer[6] = static_cast<std::uint8_t>(offsetSize);
        trailer[7] = static_cast<std::uint8_t>(referenceSize);
        storeBigEndian(trailer + 8, objects_.size(), 8);
        storeBigEndian(trailer + 16, top, 8);
        storeBigEndian(trailer + 24, tableOffset, 8);
        return out;
    }

private:
    using Object = BinaryObject;
    using Slot = BinaryScalarSlot;

    // Objects are numbered in 32 bits: far more than memory could hold values for.
    static constexpr std::size_t kMaximumObjects = 0xFFFFFFFFu;

    bool fail(std::string message)
    {
        if (error_)
            *error_ = "binary property list: " + message;
        return false;
    }

    // Equal scalars are written once; the encoding is the key, so 0.0 and -0.0 stay apart. The
    // scalar just encoded at the buffer's end is kept, or dropped for its earlier twin.
    bool addScalar(std::size_t start, std::uint64_t& index)
    {
        const std::string_view bytes = std::string_view(encoded_).substr(start);
        const std::uint32_t hash = hashOf(bytes);
        if (2 * (scalarCount_ + 1) > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Slot& entry = slots_[slot];
            if (entry.generation != generation_) {
                if (!newObject(start, 0, index))
                    return false;
                entry = Slot{hash, static_cast<std::uint32_t>(index), generation_};
                ++scalarCount_;
                return true;
            }
            if (entry.hash == hash && bytesOf(entry.object, start) == bytes) {
                index = entry.object;
                encoded_.resize(start);
                return true;
            }
        }
    }

    // A kept object's bytes: up to the next object's, or for the last up to the given end.
    std::string_view bytesOf(std::size_t object, std::size_t lastEnd) const
    {
        const std::size_t start = objects_[object].start;
        const std::size_t end = object + 1 < objects_.size() ? objects_[object + 1].start : lastEnd;
        return std::string_view(encoded_).substr(start, end - start);
    }

    bool newObject(std::size_t start, std::size_t referenceCount, std::uint64_t& index)
    {
        if (objects_.size() >= kMaximumObjects)
            return fail("more objects than a file can number");
        index = objects_.size();
        objects_.push_back(Object{start, referenceCount});
        return true;
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& entry : old) {
            if (entry.generation != generation_)
                continue;
            std::size_t slot = entry.hash & mask;
            while (slots_[slot].generation == generation_)
                slot = (slot + 1) & mask;
            slots_[slot] = entry;
        }
    }

    bool addString(std::string_view text, std::uint64_t& index)
    {
        const std::size_t start = encoded_.size();
        if (isASCII(text)) {
            appendHeader(encoded_, kASCIIString, text.size());
            encoded_ += text;
        } else if (FNIsValidUTF8(text)) {
            appendUTF16(encoded_, text);
        } else {
            return fail("a string is not valid UTF-8");
        }
        return addScalar(start, index);
    }

    bool add(const FNValue& value, int depth, std::uint64_t& index)
    {
        const std::size_t start = encoded_.size();
        switch (value.type()) {
        case FNValue::Type::Null:
            return fail("a null value cannot be written");
        case FNValue::Type::Object:
            return fail("an object reference cannot be written");
        case FNValue::Type::Boolean:
            encoded_ += static_cast<char>(*value.asBoolean() ? kTrue : kFalse);
            break;
        case FNValue::Type::Integer:
            appendInteger(encoded_, *value.asInteger());
            break;
        case FNValue::Type::Real:
            encoded_ += static_cast<char>(kReal | 3);
            appendBigEndian(encoded_, std::bit_cast<std::uint64_t>(*value.asReal()), 8);
            break;
        case FNValue::Type::Date: {
            const double seconds = value.asDate()->timeIntervalSinceReferenceDate;
            if (!std::isfinite(seconds))
                return fail("a date is not a finite time");
            encoded_ += static_cast<char>(kDate);
            appendBigEndian(encoded_, std::bit_cast<std::uint64_t>(seconds), 8);
            break;
        }
        case FNValue::Type::Data: {
            const FNData& data = *value.asData();
            appendHeader(encoded_, kData, data.size());
            encoded_.append(reinterpret_cast<const char*>(data.data()), data.size());
            break;
        }
        case FNValue::Type::String:
            return addString(*value.asString(), index);
        case FNValue::Type::Array:
        case FNValue::Type::Dictionary:
            return addContainer(value, depth, index);
        }
        return addScalar(start, index);
    }

    bool addContainer(const FNValue& value, int depth, std::uint64_t& index)
    {
        if (depth >= kFNPropertyListMaximumDepth)
            return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
        const FNValue::Array* items = value.asArray();
        const FNValue::Dictionary* entries = value.asDictionary();
        const std::size_t count = items ? items->size() : entries->size();
        const std::size_t start = encoded_.size();
        appendHeader(encoded_, items ? kArray : kDictionary, count);
        // The container's references are one run, reserved before its items add runs of their own.
        const std::size_t first = references_.size();
        if (!newObject(start, items ? count : 2 * count, index))
            return false;
        references_.resize(first + objects_.back().referenceCount);
        std::uint64_t child = 0;
        if (items) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!add((*items)[i], depth + 1, child))
                    return false;
                references_[first + i] = static_cast<std::uint32_t>(child);
            }
            return true;
        }
        std::size_t i = 0;
        for (const auto& [key, item] : *entries) {
            if (!addString(key, child))
                return false;
            references_[first + i] = static_cast<std::uint32_t>(child);
            if (!add(item, depth + 1, child))
                return false;
            references_[first + count + i] = static_cast<std::uint32_t>(child);
            ++i;
        }
        return true;
    }

    std::vector<Object>& objects_;
    std::vector<std::uint32_t>& references_;
    std::vector<Slot>& slots_;
    std::size_t scalarCount_ = 0;
    std::uint32_t generation_ = 0;
    std::string& encoded_;
    std::string* error_;
};

// ---- reading

class BinaryReader {
public:
    BinaryReader(std::span<const std::uint8_t> data, std::vector<bool>& onPath, std::string* error)
        : data_(data), error_(error), budget_(data.size()), onPath_(onPath)
    {
    }

    std::optional<FNValue> read()
    {
        if (!readTrailer())
            return std::nullopt;
        onPath_.assign(objectCount_, false);
        std::optional<FNValue> root;
        if (!charge(FNPropertyListBudget::kValueCost) ||
            !readObject(topObject_, 0, [&](auto&&... value) { root.emplace(std::forward<decltype(value)>(value)...); }))
            return std::nullopt;
        return root;
    }

private:
    [[gnu::cold]] bool fail(std::string message)
    {
        if (error_)
            *error_ = "binary property list: " + message;
        return false;
    }

    bool readTrailer()
    {
        const std::size_t size = data_.size();
        if (size < kHeaderSize + 2 + kTrailerSize)
            return fail(FNFormat("%zu bytes is too short", size));
        const std::uint8_t* trailer = data_.data() + size - kTrailerSize;
        offsetSize_ = trailer[6];
        referenceSize_ = trailer[7];
        objectCount_ = readBigEndian(trailer + 8, 8);
        topObject_ = readBigEndian(trailer + 16, 8);
        tableOffset_ = readBigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8)
            return fail(FNFormat("the trailer gives offset size %zu and reference size %zu; both must be 1 to 8",
                                 offsetSize_, referenceSize_));
        offsetShift_ = static_cast<unsigned>(64 - 8 * offsetSize_);
        referenceShift_ = static_cast<unsigned>(64 - 8 * referenceSize_);
        if (objectCount_ == 0)
            return fail("the trailer gives no objects");
        if (topObject_ >= objectCount_)
            return fail(FNFormat("the top object %llu is not among the %llu objects",
                                 static_cast<unsigned long long>(topObject_),
                                 static_cast<unsigned long long>(objectCount_)));
        const std::uint64_t tableSpace = size - kTrailerSize;
        if (tableOffset_ <= kHeaderSize || tableOffset_ > tableSpace ||
            objectCount_ > (tableSpace - tableOffset_) / offsetSize_)
            return fail(FNFormat("an offset table of %llu entries at %llu does not fit in %zu bytes",
                                 static_cast<unsigned long long>(objectCount_),
                                 static_cast<unsigned long long>(tableOffset_), size));
        return true;
    }

    [[gnu::always_inline]] bool charge(std::uint64_t bytes)
    {
        if (!budget_.charge(bytes))
            return fail("the objects expand to far more memory than the file holds");
        return true;
    }

    // The count after a marker: the low four bits, or 15 and an integer object after the marker.
    [[gnu::always_inline]] bool readCount(std::uint64_t& position, std::uint8_t marker, std::uint64_t& count)
    {
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        // An integer of 1, 2, 4 or 8 bytes: its marker is 0x10 to 0x13.
        if (position >= tableOffset_ || (data_[position] & 0xFC) != kInteger)
            return fail(FNFormat("the object at %llu has a bad count", static_cast<unsigned long long>(position)));
        const std::size_t size = std::size_t(1) << (data_[position] & 0x03);
        if (size > tableOffset_ - position - 1)
            return fail("a count runs past the objects");
        // The count lies before the offset table, so eight bytes can be read at it.
        count = readBigEndianWindow(data_.data() + position + 1, static_cast<unsigned>(64 - 8 * size));
        position += 1 + size;
        if (size == 8 && count >> 63)
            return fail("a count is negative");
        return true;
    }

    // Whether count items of the given size fit between position and the offset table.
    [[gnu::always_inline]] bool fits(std::uint64_t position, std::uint64_t count, std::uint64_t itemSize, const char* what)
    {
        // The offset table's position bounds the file, so the product cannot overflow.
        const std::uint64_t room = tableOffset_ - position;
        if (count > room || count * itemSize > room)
            return fail(FNFormat("%s of %llu items at %llu runs past the objects", what,
                                 static_cast<unsigned long long>(count), static_cast<unsigned long long>(position)));
        return true;
    }

    // Where the object begins, checked to lie among the objects.
    [[gnu::always_inline]] bool offsetOf(std::uint64_t index, std::uint64_t& offset)
    {
        // Table entries and references lie before the trailer, so eight bytes can be read at each.
        offset = readBigEndianWindow(data_.data() + tableOffset_ + index * offsetSize_, offsetShift_);
        if (offset < kHeaderSize || offset >= tableOffset_)
            return fail(FNFormat("object %llu is at %llu, outside the objects",
                                 static_cast<unsigned long long>(index), static_cast<unsigned long long>(offset)));
        return true;
    }

    // Reads the object and hands what the value is made from to emit, which makes it in place.
    template <typename Emit> [[gnu::always_inline]] bool readObject(std::uint64_t index, int depth, Emit&& emit)
    {
        std::uint64_t offset;
        if (!offsetOf(index, offset))
            return false;
        const std::uint8_t marker = data_[offset];
        std::uint64_t position = offset + 1;
        std::uint64_t count = 0;
        switch (marker & 0xF0) {
        case kNull:
            if (marker == kTrue || marker == kFalse) {
                emit(marker == kTrue);
                return true;
            }
            break;
        case kInteger: {
            std::int64_t value = 0;
            if (!readInteger(position, marker, value))
                return false;
            emit(value);
            return true;
        }
        case kReal: {
            double value = 0;
            if (!readReal(position, marker, value))
                return false;
            emit(value);
            return true;
        }
        case kDate & 0xF0:
            if (marker != kDate)
                break;
            if (!fits(position, 1, 8, "a date"))
                return false;
        {
            const FNDate date{std::bit_cast<double>(readBigEndian(data_.data() + position, 8))};
            if (!std::isfinite(date.timeIntervalSinceReferenceDate))
                return fail("a date is not a finite time");
            emit(date);
            return true;
        }
        case kData:
            if (!readCount(position, marker, count) || !fits(position, count, 1, "data") || !charge(FNPropertyListBudget::dataCost(count)))
                return false;
            emit(FNData(data_.begin() + position, data_.begin() + position + count));
            return true;
        case kASCIIString:
            if (!readCount(position, marker, count))
                return false;
            if (count <= FNValueString::kInlineCapacity) {
                // Short text is copied whole into its value: the offset table and the trailer
                // after the objects leave room to read on past it.
                const auto* bytes = reinterpret_cast<const char*>(data_.data() + position);
                if (!fits(position, count, 1, "a string"))
                    return false;
                if (!isASCII(std::string_view(bytes, count)))
                    return fail("an ASCII string holds a byte past 0x7F");
                emit(std::in_place_type<FNValueString>, FNValueString::kPadded, bytes, count);
                return true;
            }
            {
                std::string_view text;
                if (!readASCII(position, count, false, text))
                    return false;
                emit(text);
                return true;
            }
        case kUTF16String: {
            std::string_view text;
            if (!readString(position, marker, text))
                return false;
            emit(text);
            return true;
        }
        case kUID:
            return fail("object references (UIDs) are not supported");
        case kSet:
            return fail("sets are not supported");
        case kArray:
        case kDictionary:
            return readCount(position, marker, count) && readContainer(index, position, marker, count, depth, emit);
        default:
            break;
        }
        return fail(FNFormat("object %llu has the unknown marker 0x%02x", static_cast<unsigned long long>(index),
                             static_cast<unsigned>(marker)));
    }

    bool readInteger(std::uint64_t position, std::uint8_t marker, std::int64_t& out)
    {
        const unsigned power = marker & 0x0F;
        if (power > 4)
            return fail(FNFormat("an integer of 2^%u bytes", power));
        const std::size_t size = std::size_t(1) << power;
        if (!fits(position, 1, size, "an integer"))
            return false;
        std::uint64_t value = readBigEndian(data_.data() + position, size > 8 ? 8 : size);
        if (size == 16) {
            // Only what a 64-bit value holds: the upper half zero (unsigned) or the sign of the lower.
            const std::uint64_t low = readBigEndian(data_.data() + position + 8, 8);
            const bool negative = low >> 63;
            if (value != 0 && !(negative && value == ~std::uint64_t(0)))
                return fail("a 128-bit integer is out of 64-bit range");
            value = low;
        }
        out = static_cast<std::int64_t>(value);
        return true;
    }

    bool readReal(std::uint64_t position, std::uint8_t marker, double& out)
    {
        const unsigned power = marker & 0x0F;
        if (power != 2 && power != 3)
            return fail(FNFormat("a real of 2^%u bytes", power));
        const std::size_t size = std::size_t(1) << power;
        if (!fits(position, 1, size, "a real"))
            return false;
        const std::uint64_t bits = readBigEndian(data_.data() + position, size);
        out = size == 4 ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)))
                        : std::bit_cast<double>(bits);
        return true;
    }

    // An ASCII or UTF-16 string object, after its marker: ASCII as it stands in the file, UTF-16
    // as UTF-8 in a scratch string that the next string read replaces. A key is charged as the
    // dictionary keeps it.
    [[gnu::always_inline]] bool readString(std::uint64_t position, std::uint8_t marker, std::string_view& text,
                                           bool isKey = false)
    {
        std::uint64_t count = 0;
        if (!readCount(position, marker, count))
            return false;
        if ((marker & 0xF0) == kASCIIString)
            return readASCII(position, count, isKey, text);
        if (!readUTF16(position, count, isKey, decoded_))
            return false;
        text = decoded_;
        return true;
    }

    static std::uint64_t textCost(std::uint64_t length, bool isKey)
    {
        return isKey ? FNPropertyListBudget::keyCost(length) : FNPropertyListBudget::stringCost(length);
    }

    [[gnu::always_inline]] bool readASCII(std::uint64_t position, std::uint64_t count, bool isKey, std::string_view& text)
    {
        if (!fits(position, count, 1, "a string") || !charge(textCost(count, isKey)))
            return false;
        text = std::string_view(reinterpret_cast<const char*>(data_.data() + position), count);
        if (!isASCII(text))
            return fail("an ASCII string holds a byte past 0x7F");
        return true;
    }

    bool readUTF16(std::uint64_t position, std::uint64_t count, bool isKey, std::string& text)
    {
        // Each 16-bit unit becomes at most three bytes of UTF-8.
        if (!fits(position, count, 2, "a string") || !charge(textCost(3 * count, isKey)))
            return false;
        text.clear();
        text.reserve(count);
        const std::uint8_t* units = data_.data() + position;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint32_t code = readBigEndian(units + 2 * i, 2);
            if (code >= 0xDC00 && code <= 0xDFFF)
                return fail("a string holds an unpaired low surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
                const std::uint32_t low = i + 1 < count ? readBigEndian(units + 2 * (i + 1), 2) : 0;
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail("a string holds an unpaired high surrogate");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            FNAppendUTF8(text, code);
        }
        return true;
    }

    [[gnu::always_inline]] bool reference(std::uint64_t position, std::uint64_t& index)
    {
        index = readBigEndianWindow(data_.data() + position, referenceShift_);
        if (index >= objectCount_)
            return fail(FNFormat("a reference to object %llu, past the %llu objects",
                                 static_cast<unsigned long long>(index), static_cast<unsigned long long>(objectCount_)));
        return true;
    }

    // Whether each item of the short container at position is, by its marker, an object that may
    // recur (a string, a boolean or an integer): a container that holds anything else is never
    // shared, so it is not looked for among those read before. A reference that is out of place
    // counts as one that may, and is refused when the item is read.
    bool itemsMayRecur(std::uint64_t position, std::uint64_t count, bool isArray) const
    {
        const std::uint64_t first = isArray ? 0 : count; // a dictionary's values follow its keys
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t item =
                readBigEndianWindow(data_.data() + position + (first + i) * referenceSize_, referenceShift_);
            if (item >= objectCount_)
                return true;
            const std::uint64_t offset =
                readBigEndianWindow(data_.data() + tableOffset_ + item * offsetSize_, offsetShift_);
            if (offset < kHeaderSize || offset >= tableOffset_)
                return true;
            const std::uint8_t marker = data_[offset];
            const unsigned type = marker & 0xF0;
            if (type != kASCIIString && type != kUTF16String && type != kInteger && marker != kTrue && marker != kFalse)
                return false;
        }
        return true;
    }

    template <typename Emit> [[gnu::noinline]]
    bool readContainer(std::uint64_t index, std::uint64_t position, std::uint8_t marker, std::uint64_t count, int depth,
                       Emit& emit)
    {
        const bool isArray = (marker & 0xF0) == kArray;
        // Only containers can lead back to themselves.
        if (onPath_[index])
            return fail(FNFormat("object %llu contains itself", static_cast<unsigned long long>(index)));
        if (depth >= kFNPropertyListMaximumDepth)
            return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
        if (!fits(position, count, isArray ? referenceSize_ : 2 * referenceSize_, isArray ? "an array" : "a dictionary"))
            return false;
        // Each item is charged again wherever the container is referenced: what is read is a tree.
        const std::uint64_t itemCost = isArray ? FNPropertyListBudget::kValueCost : FNPropertyListBudget::kEntryCost;
        if (!charge(FNPropertyListBudget::containerCost(count)) || (count > 0 && !charge(count * itemCost)))
            return false;
        // A short container of the same objects read before is the value made then, shared until
        // written: its references are the same and its items were all found good. It is charged
        // what it cost then, so a file costs the same budget however often it repeats one.
        const bool mayShare = count <= kMaximumShared && itemsMayRecur(position, count, isArray);
        const std::string_view references(reinterpret_cast<const char*>(data_.data() + position),
                                          mayShare ? count * (isArray ? 1 : 2) * referenceSize_ : 0);
        SharedContainers& shared = isArray ? sharedArrays_ : sharedDictionaries_;
        if (!references.empty())
            if (auto found = shared.find(references); found != shared.end()) {
                if (!charge(found->second.charged))
                    return false;
                emit(found->second.value);
                return true;
            }
        if (count == 0) {
            emit(isArray ? FNValue::array() : FNValue::dictionary());
            return true;
        }
        onPath_[index] = true;
        const std::uint64_t left = budget_.left();
        // Made with room for its count of items: the container and its items take one block.
        FNValue value = isArray ? FNValue::arrayWithRoom(count) : FNValue::dictionaryWithRoom(count);
        bool read;
        bool recurring;
        if (isArray) {
            FNValue::Array& items = value.mutableArray();
            read = readArray(position, count, depth, items);
            recurring = read && !references.empty() && std::all_of(items.begin(), items.end(), recurs);
        } else {
            FNValue::Dictionary& entries = value.mutableDictionary();
            read = readDictionary(position, count, depth, entries);
            recurring = read && !references.empty() &&
                        std::all_of(entries.begin(), entries.end(), [](const auto& entry) { return recurs(entry.second); });
        }
        if (recurring)
            shared.emplace(references, Shared{value, left - budget_.left()});
        if (read)
            emit(std::move(value));
        onPath_[index] = false;
        return read;
    }

    // The object at offset when it is a short ASCII string, the item most containers hold (names,
    // identifiers): its text and length, found with the fewest checks. Anything else, and any
    // string these checks do not pass, is left to readObject, which reads or refuses it.
    [[gnu::always_inline]] const char* shortASCII(std::uint64_t offset, std::size_t& size) const
    {
        const std::uint8_t* object = data_.data() + offset;
        const std::uint8_t marker = object[0];
        if ((marker & 0xF0) != kASCIIString)
            return nullptr;
        std::size_t count = marker & 0x0F;
        const std::uint8_t* text = object + 1;
        // Past the object lie the offset table and the trailer, so the two bytes of a one-byte
        // count and the whole inline block after the text can be read.
        if (count == 0x0F) {
            if (object[1] != kInteger)
                return nullptr;
            count = object[2];
            text = object + 3;
        }
        if (count > FNValueString::kInlineCapacity ||
            static_cast<std::uint64_t>(text - data_.data()) + count > tableOffset_)
            return nullptr;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
        const std::uint32_t highBits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(low)) | static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
        if (highBits & ((std::uint32_t(1) << count) - 1))
            return nullptr;
        size = count;
        return reinterpret_cast<const char*>(text);
    }

    // An item of a container, by its reference at position.
    template <typename Emit> [[gnu::always_inline]] bool readItem(std::uint64_t position, int depth, Emit& emit)
    {
        std::uint64_t child;
        if (!reference(position, child))
            return false;
        const std::uint64_t offset = readBigEndianWindow(data_.data() + tableOffset_ + child * offsetSize_, offsetShift_);
        std::size_t size;
        if (offset >= kHeaderSize && offset < tableOffset_)
            if (const char* text = shortASCII(offset, size)) {
                emit(std::in_place_type<FNValueString>, FNValueString::kPadded, text, size);
                return true;
            }
        return readObject(child, depth + 1, emit);
    }

    bool readArray(std::uint64_t position, std::uint64_t count, int depth, FNValue::Array& items)
    {
        auto emit = [&](auto&&... value) { items.emplace_back(std::forward<decltype(value)>(value)...); };
        for (std::uint64_t i = 0; i < count; ++i)
            if (!readItem(position + i * referenceSize_, depth, emit))
                return false;
        return true;
    }

    bool readKey(std::uint64_t position, std::string_view& key)
    {
        std::uint64_t keyIndex, offset;
        if (!reference(position, keyIndex) || !offsetOf(keyIndex, offset))
            return false;
        std::size_t size;
        if (const char* text = shortASCII(offset, size)) {
            key = std::string_view(text, size);
            return charge(FNPropertyListBudget::keyCost(size));
        }
        const std::uint8_t marker = data_[offset];
        if ((marker & 0xF0) != kASCIIString && (marker & 0xF0) != kUTF16String)
            return fail(FNFormat("a dictionary key (object %llu) is not a string",
                                 static_cast<unsigned long long>(keyIndex)));
        return readString(offset + 1, marker, key, true);
    }

    bool readDictionary(std::uint64_t position, std::uint64_t count, int depth, FNValue::Dictionary& dictionary)
    {
        // In the file's order, sorted once at the end if the writer did not sort them.
        std::string_view key;
        auto emit = [&](auto&&... value) {
            dictionary.appendUnordered(std::piecewise_construct, std::forward_as_tuple(key),
                                       std::forward_as_tuple(std::forward<decltype(value)>(value)...));
        };
        std::string decodedKey;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (!readKey(position + i * referenceSize_, key))
                return false;
            // A UTF-16 key is decoded into text the value's own strings may replace.
            if (key.data() == decoded_.data()) {
                decodedKey.assign(key);
                key = decodedKey;
            }
            if (!readItem(position + (count + i) * referenceSize_, depth, emit))
                return false;
        }
        std::string duplicate;
        if (!dictionary.orderUnique(&duplicate))
            return fail(FNFormat("the key \"%s\" appears twice", duplicate));
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::string* error_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    unsigned offsetShift_ = 0; // what a window read of eight bytes drops to leave an offset
    unsigned referenceShift_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t tableOffset_ = 0;
    FNPropertyListBudget budget_;
    std::string decoded_; // the last UTF-16 string read, as UTF-8
    // Short containers of scalars (icon names, device families, orientations, a store's flags)
    // recur in every bundle's entry of a cache, each written anew; by their references, those
    // read so far, with what reading them cost. Only names, flags and small numbers recur: an
    // array of measures (sizes, times) is its own and would only fill the table.
    static constexpr std::uint64_t kMaximumShared = 8;
    struct ReferencesHash {
        std::size_t operator()(std::string_view references) const { return hashOf(references); }
    };
    struct Shared {
        FNValue value;
        std::uint64_t charged = 0;
    };
    using SharedContainers = std::unordered_map<std::string_view, Shared, ReferencesHash>;
    SharedContainers sharedArrays_;
    SharedContainers sharedDictionaries_;
    static bool recurs(const FNValue& item)
    {
        if (item.isString() || item.isBoolean())
            return true;
        if (!item.isInteger())
            return false;
        const std::int64_t number = *item.asInteger();
        return number >= -0xFFFF && number <= 0xFFFF;
    }
    // The containers being read, from the top down to the current one: a reference back into
    // them is a cycle.
    std::vector<bool>& onPath_;
};

} // namespace

std::optional<FNData> FNBinaryPropertyListWrite(const FNValue& propertyList, std::string* error)
{
    thread_local BinaryWriterScratch scratch;
    std::optional<FNData> data = BinaryWriter(scratch, error).write(propertyList);
    scratch.trim();
    return data;
}

std::optional<FNValue> FNBinaryPropertyListRead(std::span<const std::uint8_t> data, std::string* error)
{
    // Kept on the thread between calls, so that a read asks the allocator for no block of this.
    thread_local std::vector<bool> onPath;
    std::optional<FNValue> value = BinaryReader(data, onPath, error).read();
    if (onPath.capacity() / 8 > kFNPropertyListScratchLimit)
        std::vector<bool>().swap(onPath);
    return value;
}
