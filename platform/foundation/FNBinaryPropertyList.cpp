// The binary form: "bplist00", the objects, a table of their offsets and a 32-byte trailer (offset
// size, reference size, object count, top object, table offset). Containers hold object numbers
// ("references") of the given size; every number is big-endian.
#include "foundation/FNPropertyListCodec.h"

#include "foundation/FNFormat.h"

#include <bit>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kTrailerSize = 32;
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

std::uint64_t readBigEndian(const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void appendBigEndian(std::string& out, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = size; i-- > 0;)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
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

// ---- writing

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
template <typename Visit> void forEachCodePoint(const std::string& text, Visit visit)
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

void appendUTF16(std::string& out, const std::string& text)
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

class BinaryWriter {
public:
    explicit BinaryWriter(std::string* error) : error_(error) {}

    std::optional<FNData> write(const FNValue& root)
    {
        std::uint64_t top = 0;
        if (!add(root, 0, top))
            return std::nullopt;

        const std::size_t referenceSize = sizeFor(objects_.size() - 1);
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        std::uint64_t offset = kHeaderSize;
        for (const Object& object : objects_) {
            offsets.push_back(offset);
            offset += object.bytes.size() + object.referenceCount * referenceSize;
        }
        const std::uint64_t tableOffset = offset;
        const std::size_t offsetSize = sizeFor(offsets.back());

        std::string out;
        out.reserve(tableOffset + offsets.size() * offsetSize + kTrailerSize);
        out += kFNBinaryPropertyListMagic;
        for (const Object& object : objects_) {
            out += object.bytes;
            for (std::size_t i = 0; i < object.referenceCount; ++i)
                appendBigEndian(out, references_[object.firstReference + i], referenceSize);
        }
        for (std::uint64_t objectOffset : offsets)
            appendBigEndian(out, objectOffset, offsetSize);
        out.append(6, '\0');
        out += static_cast<char>(offsetSize);
        out += static_cast<char>(referenceSize);
        appendBigEndian(out, objects_.size(), 8);
        appendBigEndian(out, top, 8);
        appendBigEndian(out, tableOffset, 8);
        return FNData(out.begin(), out.end());
    }

private:
    // One object as it will be written: its bytes (a scalar's, or a container's marker and count),
    // then for a container its run of references.
    struct Object {
        std::string_view bytes;
        std::size_t firstReference = 0;
        std::size_t referenceCount = 0;
    };

    bool fail(std::string message)
    {
        if (error_)
            *error_ = "binary property list: " + message;
        return false;
    }

    // Equal scalars are written once; the encoding is the key, so 0.0 and -0.0 stay apart. The
    // map's keys are also the bytes written (its nodes never move).
    void addScalar(std::uint64_t& index)
    {
        auto found = scalars_.find(scratch_);
        if (found == scalars_.end()) {
            found = scalars_.emplace(scratch_, objects_.size()).first;
            objects_.push_back(Object{found->first});
        }
        index = found->second;
    }

    bool addString(const std::string& text, std::uint64_t& index)
    {
        scratch_.clear();
        bool ascii = true;
        for (char c : text)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            appendHeader(scratch_, kASCIIString, text.size());
            scratch_ += text;
        } else if (FNIsValidUTF8(text)) {
            appendUTF16(scratch_, text);
        } else {
            return fail("a string is not valid UTF-8");
        }
        addScalar(index);
        return true;
    }

    bool add(const FNValue& value, int depth, std::uint64_t& index)
    {
        scratch_.clear();
        switch (value.type()) {
        case FNValue::Type::Null:
            return fail("a null value cannot be written");
        case FNValue::Type::Object:
            return fail("an object reference cannot be written");
        case FNValue::Type::Boolean:
            scratch_ += static_cast<char>(*value.asBoolean() ? kTrue : kFalse);
            break;
        case FNValue::Type::Integer:
            appendInteger(scratch_, *value.asInteger());
            break;
        case FNValue::Type::Real:
            scratch_ += static_cast<char>(kReal | 3);
            appendBigEndian(scratch_, std::bit_cast<std::uint64_t>(*value.asReal()), 8);
            break;
        case FNValue::Type::Date: {
            const double seconds = value.asDate()->timeIntervalSinceReferenceDate;
            if (!std::isfinite(seconds))
                return fail("a date is not a finite time");
            scratch_ += static_cast<char>(kDate);
            appendBigEndian(scratch_, std::bit_cast<std::uint64_t>(seconds), 8);
            break;
        }
        case FNValue::Type::Data: {
            const FNData& data = *value.asData();
            appendHeader(scratch_, kData, data.size());
            scratch_.append(data.begin(), data.end());
            break;
        }
        case FNValue::Type::String:
            return addString(*value.asString(), index);
        case FNValue::Type::Array:
        case FNValue::Type::Dictionary:
            return addContainer(value, depth, index);
        }
        addScalar(index);
        return true;
    }

    bool addContainer(const FNValue& value, int depth, std::uint64_t& index)
    {
        if (depth >= kFNPropertyListMaximumDepth)
            return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
        const FNValue::Array* items = value.asArray();
        const FNValue::Dictionary* entries = value.asDictionary();
        const std::size_t count = items ? items->size() : entries->size();
        std::string& header = headers_.emplace_back();
        appendHeader(header, items ? kArray : kDictionary, count);
        // The container's references are one run, reserved before its items add runs of their own.
        index = objects_.size();
        const std::size_t first = references_.size();
        objects_.push_back(Object{header, first, items ? count : 2 * count});
        references_.resize(first + objects_.back().referenceCount);
        std::uint64_t child = 0;
        if (items) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!add((*items)[i], depth + 1, child))
                    return false;
                references_[first + i] = child;
            }
            return true;
        }
        std::size_t i = 0;
        for (const auto& [key, item] : *entries) {
            if (!addString(key, child))
                return false;
            references_[first + i] = child;
            if (!add(item, depth + 1, child))
                return false;
            references_[first + count + i] = child;
            ++i;
        }
        return true;
    }

    std::vector<Object> objects_;
    std::vector<std::uint64_t> references_;
    std::unordered_map<std::string, std::uint64_t> scalars_;
    std::deque<std::string> headers_; // containers' marker and count; a deque keeps them in place
    std::string scratch_;             // the scalar being encoded
    std::string* error_;
};

// ---- reading

class BinaryReader {
public:
    BinaryReader(std::span<const std::uint8_t> data, std::string* error) : data_(data), error_(error) {}

    std::optional<FNValue> read()
    {
        if (!readTrailer())
            return std::nullopt;
        // What a file may expand to when it refers to one object from many places: every reference
        // read costs 16, every byte of string or data one, against a generous multiple of the file's
        // size, so a small file cannot stand for an enormous value.
        budget_ = 16 * static_cast<std::uint64_t>(data_.size()) + (1u << 20);
        onPath_.assign(objectCount_, false);
        FNValue root;
        if (!readObject(topObject_, 0, root))
            return std::nullopt;
        return root;
    }

private:
    bool fail(std::string message)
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

    bool charge(std::uint64_t bytes)
    {
        if (bytes > budget_)
            return fail("the objects expand to far more than the file holds");
        budget_ -= bytes;
        return true;
    }

    // The count after a marker: the low four bits, or 15 and an integer object after the marker.
    bool readCount(std::uint64_t& position, std::uint8_t marker, std::uint64_t& count)
    {
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        if (position >= tableOffset_ || (data_[position] & 0xF0) != kInteger || (data_[position] & 0x0F) > 3)
            return fail(FNFormat("the object at %llu has a bad count", static_cast<unsigned long long>(position)));
        const std::size_t size = std::size_t(1) << (data_[position] & 0x0F);
        if (size > tableOffset_ - position - 1)
            return fail("a count runs past the objects");
        count = readBigEndian(data_.data() + position + 1, size);
        position += 1 + size;
        if (size == 8 && count >> 63)
            return fail("a count is negative");
        return true;
    }

    // Whether count items of the given size fit between position and the offset table.
    bool fits(std::uint64_t position, std::uint64_t count, std::uint64_t itemSize, const char* what)
    {
        if (count > (tableOffset_ - position) / itemSize)
            return fail(FNFormat("%s of %llu items at %llu runs past the objects", what,
                                 static_cast<unsigned long long>(count), static_cast<unsigned long long>(position)));
        return true;
    }

    bool readObject(std::uint64_t index, int depth, FNValue& out)
    {
        const std::uint64_t offset = readBigEndian(data_.data() + tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < kHeaderSize || offset >= tableOffset_)
            return fail(FNFormat("object %llu is at %llu, outside the objects",
                                 static_cast<unsigned long long>(index), static_cast<unsigned long long>(offset)));
        const std::uint8_t marker = data_[offset];
        std::uint64_t position = offset + 1;
        std::uint64_t count = 0;
        switch (marker & 0xF0) {
        case kNull:
            if (marker == kTrue || marker == kFalse) {
                out = FNValue(marker == kTrue);
                return true;
            }
            break;
        case kInteger:
            return readInteger(position, marker, out);
        case kReal:
            return readReal(position, marker, out);
        case kDate & 0xF0:
            if (marker != kDate)
                break;
            if (!fits(position, 1, 8, "a date"))
                return false;
            out = FNDate{std::bit_cast<double>(readBigEndian(data_.data() + position, 8))};
            if (!std::isfinite(out.asDate()->timeIntervalSinceReferenceDate))
                return fail("a date is not a finite time");
            return true;
        case kData:
            if (!readCount(position, marker, count) || !fits(position, count, 1, "data") || !charge(count))
                return false;
            out = FNData(data_.begin() + position, data_.begin() + position + count);
            return true;
        case kASCIIString:
            return readCount(position, marker, count) && readASCII(position, count, out);
        case kUTF16String:
            return readCount(position, marker, count) && readUTF16(position, count, out);
        case kUID:
            return fail("object references (UIDs) are not supported");
        case kSet:
            return fail("sets are not supported");
        case kArray:
        case kDictionary:
            return readCount(position, marker, count) && readContainer(index, position, marker, count, depth, out);
        default:
            break;
        }
        return fail(FNFormat("object %llu has the unknown marker 0x%02x", static_cast<unsigned long long>(index),
                             static_cast<unsigned>(marker)));
    }

    bool readInteger(std::uint64_t position, std::uint8_t marker, FNValue& out)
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
        out = FNValue(static_cast<std::int64_t>(value));
        return true;
    }

    bool readReal(std::uint64_t position, std::uint8_t marker, FNValue& out)
    {
        const unsigned power = marker & 0x0F;
        if (power != 2 && power != 3)
            return fail(FNFormat("a real of 2^%u bytes", power));
        const std::size_t size = std::size_t(1) << power;
        if (!fits(position, 1, size, "a real"))
            return false;
        const std::uint64_t bits = readBigEndian(data_.data() + position, size);
        out = size == 4 ? FNValue(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits))))
                        : FNValue(std::bit_cast<double>(bits));
        return true;
    }

    bool readASCII(std::uint64_t position, std::uint64_t count, FNValue& out)
    {
        if (!fits(position, count, 1, "a string") || !charge(count))
            return false;
        const char* begin = reinterpret_cast<const char*>(data_.data() + position);
        for (std::uint64_t i = 0; i < count; ++i)
            if (static_cast<unsigned char>(begin[i]) >= 0x80)
                return fail("an ASCII string holds a byte past 0x7F");
        out = FNValue(std::string(begin, count));
        return true;
    }

    bool readUTF16(std::uint64_t position, std::uint64_t count, FNValue& out)
    {
        // Each 16-bit unit becomes at most three bytes of UTF-8.
        if (!fits(position, count, 2, "a string") || !charge(3 * count))
            return false;
        std::string text;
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
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else if (code < 0x800) {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                text += static_cast<char>(0xE0 | (code >> 12));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (code >> 18));
                text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        out = FNValue(std::move(text));
        return true;
    }

    bool reference(std::uint64_t position, std::uint64_t& index)
    {
        index = readBigEndian(data_.data() + position, referenceSize_);
        if (index >= objectCount_)
            return fail(FNFormat("a reference to object %llu, past the %llu objects",
                                 static_cast<unsigned long long>(index), static_cast<unsigned long long>(objectCount_)));
        if (onPath_[index])
            return fail(FNFormat("object %llu contains itself", static_cast<unsigned long long>(index)));
        return true;
    }

    bool readContainer(std::uint64_t index, std::uint64_t position, std::uint8_t marker, std::uint64_t count, int depth,
                       FNValue& out)
    {
        const bool isArray = (marker & 0xF0) == kArray;
        if (depth >= kFNPropertyListMaximumDepth)
            return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
        const std::uint64_t references = isArray ? count : 2 * count;
        if (!fits(position, count, isArray ? referenceSize_ : 2 * referenceSize_, isArray ? "an array" : "a dictionary") ||
            !charge(16 * references))
            return false;
        onPath_[index] = true;
        const bool read = isArray ? readArray(position, count, depth, out) : readDictionary(position, count, depth, out);
        onPath_[index] = false;
        return read;
    }

    bool readArray(std::uint64_t position, std::uint64_t count, int depth, FNValue& out)
    {
        FNValue::Array items(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t child;
            if (!reference(position + i * referenceSize_, child) || !readObject(child, depth + 1, items[i]))
                return false;
        }
        out = FNValue(std::move(items));
        return true;
    }

    bool readDictionary(std::uint64_t position, std::uint64_t count, int depth, FNValue& out)
    {
        FNValue::Dictionary entries;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t keyIndex, valueIndex;
            FNValue key, value;
            if (!reference(position + i * referenceSize_, keyIndex) || !readObject(keyIndex, depth + 1, key))
                return false;
            if (!key.isString())
                return fail(FNFormat("a dictionary key (object %llu) is not a string",
                                     static_cast<unsigned long long>(keyIndex)));
            if (!reference(position + (count + i) * referenceSize_, valueIndex) ||
                !readObject(valueIndex, depth + 1, value))
                return false;
            auto [where, inserted] = entries.try_emplace(*key.asString(), std::move(value));
            if (!inserted)
                return fail(FNFormat("the key \"%s\" appears twice", where->first));
        }
        out = FNValue(std::move(entries));
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::string* error_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t tableOffset_ = 0;
    std::uint64_t budget_ = 0;
    // The containers being read, from the top down to the current one: a reference back into
    // them is a cycle.
    std::vector<bool> onPath_;
};

} // namespace

std::optional<FNData> FNBinaryPropertyListWrite(const FNValue& propertyList, std::string* error)
{
    return BinaryWriter(error).write(propertyList);
}

std::optional<FNValue> FNBinaryPropertyListRead(std::span<const std::uint8_t> data, std::string* error)
{
    return BinaryReader(data, error).read();
}
