#pragma once
// The byte codec of the room protocol: little-endian numbers, texts with a 16-bit length, typed
// values. Writer and Reader offer the same field operations, so each message lists its fields once
// (see Messages.h). Both stop at the first field that breaks a bound and keep the reason; a Reader
// never reads past its end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/rooms/Value.h"

namespace protocol::rooms {

// Why bytes did not read: a fixed phrase in which "#" stands for a number. It is kept without
// allocating, so that a flood of bad packets costs no more than reading them.
struct ReadError {
    const char* phrase = nullptr;
    std::size_t number = 0;
    explicit operator bool() const { return phrase != nullptr; }
    std::string Text() const;
};

class Writer {
public:
    void U8(std::uint8_t v) { Put(&v, 1); }
    void U16(std::uint16_t v);
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    void F64(double v);
    // A time in seconds; must be finite.
    void Time(double v);
    void Bool(bool v) { U8(v ? 1 : 0); }
    void OptionalBool(const std::optional<bool>& v) { U8(v ? (*v ? 2 : 1) : 0); }
    void Text(const std::string& text, std::size_t maxBytes);
    void Float3(const rooms::Float3& v);
    void Float4(const rooms::Float4& v);
    void Value(const rooms::Value& v);
    void ValueList(const Values& values, std::size_t maxCount);
    void Props(const Properties& properties);
    void TextList(const std::vector<std::string>& texts, std::size_t maxCount, std::size_t maxBytes);
    template <typename T>
    void List(const std::vector<T>& items, std::size_t maxCount) {
        if (!CountFits(items.size(), maxCount)) return;
        U16(static_cast<std::uint16_t>(items.size()));
        for (const T& item : items) T::Fields(*this, item);
    }
    // Raw bytes, as they are (already checked by whoever produced them).
    void Raw(std::span<const std::uint8_t> bytes) { Put(bytes.data(), bytes.size()); }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    void Fail(const std::string& reason);

private:
    void Put(const void* data, std::size_t size);
    bool CountFits(std::size_t count, std::size_t maxCount);
    std::vector<std::uint8_t> bytes_;
    std::string error_;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void U8(std::uint8_t& v);
    void U16(std::uint16_t& v);
    void I16(std::int16_t& v);
    void U32(std::uint32_t& v);
    void I32(std::int32_t& v);
    void F32(float& v);
    void F64(double& v);
    void Time(double& v);
    void Bool(bool& v);
    void OptionalBool(std::optional<bool>& v);
    void Text(std::string& text, std::size_t maxBytes);
    void Float3(rooms::Float3& v);
    void Float4(rooms::Float4& v);
    void Value(rooms::Value& v);
    void ValueList(Values& values, std::size_t maxCount);
    void Props(Properties& properties);
    void TextList(std::vector<std::string>& texts, std::size_t maxCount, std::size_t maxBytes);
    template <typename T>
    void List(std::vector<T>& items, std::size_t maxCount) {
        std::uint16_t count = 0;
        U16(count);
        if (!ok()) return;
        if (count > maxCount) return Fail("a list of # entries", count);
        items.clear();
        items.reserve(count);
        for (std::uint16_t i = 0; i < count && ok(); ++i) T::Fields(*this, items.emplace_back());
    }
    // Checks a value list without building it; the checked bytes are the span from the list's start.
    void SkipValueList(std::size_t maxCount);

    bool ok() const { return !error_; }
    const ReadError& error() const { return error_; }
    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    void Fail(const char* phrase, std::size_t number = 0);

private:
    bool Take(void* out, std::size_t size);
    void SkipValue();
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    ReadError error_;
};

// The number of bytes a property table takes on the wire.
std::size_t EncodedSize(const Properties& properties);

}  // namespace protocol::rooms
