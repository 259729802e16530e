/*
 * Turns typed fields into packet bytes and back, lowest byte first. Written fields all end in Put,
 * which appends to one buffer; read fields move one position forward through a span that the
 * Reader does not own. The first failure sticks: from then on Put and Take do nothing, so a caller
 * can run through a whole message and ask ok() once at the end. Nothing in the bytes names a
 * field, so both sides must handle the same fields in the same order. Counts and lengths are
 * checked against their bounds before the entries are handled.
 */
#include "protocol/rooms/Wire.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "protocol/rooms/Limits.h"
#include "protocol/rooms/Utf8.h"

namespace protocol::rooms {
namespace {
// The highest tag the Reader accepts. It must name the last enumerator of ValueType, whose numbers
// in turn must follow the order of the alternatives in the Value variant.
constexpr std::size_t kMaxValueTag = static_cast<std::size_t>(ValueType::Rotation);

// The payload size of a fixed-size value type; 0 for none, -1 for texts.
int FixedSize(ValueType type) {
    switch (type) {
        case ValueType::None:
            return 0;
        case ValueType::Bool:
            return 1;
        case ValueType::Int:
        case ValueType::Float:
            return 4;
        case ValueType::Text:
            return -1;
        case ValueType::Vector3:
            return 12;
        case ValueType::Rotation:
            return 16;
    }
    return 0;
}

std::string Describe(const char* what, std::size_t size, std::size_t max) {
    return std::string(what) + " of " + std::to_string(size) + " bytes (at most " + std::to_string(max) + ")";
}
}  // namespace

// ---- Writer

void Writer::Put(const void* data, std::size_t size) {
    if (!ok()) return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    // The bytes are appended before the check, so the buffer of a failed Writer may be overlong or
    // end in mid-message. Look at ok() before using bytes().
    if (bytes_.size() > kMaxPacketBytes) Fail(Describe("a packet", bytes_.size(), kMaxPacketBytes));
}

void Writer::Fail(const std::string& reason) {
    // Only the first reason is kept, as it names the field that really broke a bound.
    if (error_.empty()) error_ = reason;
}

// Called before a count is written, so that the count survives its cast to 8 or 16 bits. This
// holds as long as `maxCount` itself fits that width.
bool Writer::CountFits(std::size_t count, std::size_t maxCount) {
    if (count <= maxCount) return true;
    Fail("a list of " + std::to_string(count) + " entries (at most " + std::to_string(maxCount) + ")");
    return false;
}

void Writer::U16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    Put(b, 2);
}

void Writer::U32(std::uint32_t v) {
    // Shifting fixes the byte order whatever the machine uses: 0x01020304 is written as 04 03 02
    // 01.
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    Put(b, 4);
}

void Writer::F32(float v) {
    U32(std::bit_cast<std::uint32_t>(v));
}

void Writer::F64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    // The low half goes first, which makes the eight bytes one little-endian number. Reader::F64
    // joins them in the same order.
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
}

void Writer::Time(double v) {
    if (!std::isfinite(v)) return Fail("a time that is not a finite number");
    F64(v);
}

// The bound counts bytes, not characters, and must not exceed 65535 because the length travels in
// 16 bits. Both checks come before the first byte, so a refused text leaves no lone length behind.
// A two-byte "é" is written as 02 00 C3 A9.
void Writer::Text(const std::string& text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return Fail(Describe("a text", text.size(), maxBytes));
    if (!Utf8Length(text)) return Fail("a text that is not valid UTF-8");
    U16(static_cast<std::uint16_t>(text.size()));
    Put(text.data(), text.size());
}

// The parameter needs the `rooms::` prefix because inside the class the plain name means this
// method.
void Writer::Float3(const rooms::Float3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void Writer::Float4(const rooms::Float4& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
    F32(v.w);
}

void Writer::Value(const rooms::Value& v) {
    // The variant's index serves as the type tag. A none value matches no branch below and is just
    // the tag 0, while the integer 5 becomes 02 05 00 00 00.
    U8(static_cast<std::uint8_t>(v.index()));
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                Bool(x);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                I32(x);
            else if constexpr (std::is_same_v<T, float>)
                F32(x);
            else if constexpr (std::is_same_v<T, std::string>)
                Text(x, kMaxTextBytes);
            else if constexpr (std::is_same_v<T, rooms::Float3>)
                Float3(x);
            else if constexpr (std::is_same_v<T, rooms::Float4>)
                Float4(x);
        },
        v);
}

// The count takes one byte, so `maxCount` must be at most 255.
void Writer::ValueList(const Values& values, std::size_t maxCount) {
    if (!CountFits(values.size(), maxCount)) return;
    U8(static_cast<std::uint8_t>(values.size()));
    for (const auto& v : values) Value(v);
}

void Writer::Props(const Properties& properties) {
    if (!CountFits(properties.size(), kMaxProperties)) return;
    U8(static_cast<std::uint8_t>(properties.size()));
    // The map yields its keys in order, so equal key sets are written in the same sequence however
    // they were filled.
    for (const auto& [key, value] : properties) {
        if (key.empty()) return Fail("a property without a key");
        Text(key, kMaxPropertyKeyBytes);
        Value(value);
    }
}

void Writer::TextList(const std::vector<std::string>& texts, std::size_t maxCount, std::size_t maxBytes) {
    if (!CountFits(texts.size(), maxCount)) return;
    U16(static_cast<std::uint16_t>(texts.size()));
    for (const auto& t : texts) Text(t, maxBytes);
}

// ---- Reader

std::string ReadError::Text() const {
    if (!phrase) return {};
    std::string text = phrase;
    // The first "#" gives way to the number: "a flag of value #" with 7 reads "a flag of value 7".
    // The string is built only when someone asks for it.
    if (auto at = text.find('#'); at != std::string::npos) text.replace(at, 1, std::to_string(number));
    return text;
}

// The phrase is kept as a bare pointer, so it must outlive the error; string literals do.
void Reader::Fail(const char* phrase, std::size_t number) {
    if (!error_) error_ = {phrase, number};
}

// Takes all `size` bytes or none. On failure neither `out` nor the position changes, and the error
// names the byte where the field began.
bool Reader::Take(void* out, std::size_t size) {
    if (!ok()) return false;
    if (remaining() < size) {
        Fail("a packet cut short at byte #", position_);
        return false;
    }
    std::memcpy(out, bytes_.data() + position_, size);
    position_ += size;
    return true;
}

void Reader::U8(std::uint8_t& v) {
    v = 0;
    Take(&v, 1);
}

void Reader::U16(std::uint16_t& v) {
    std::uint8_t b[2] = {};
    v = Take(b, 2) ? static_cast<std::uint16_t>(b[0] | (b[1] << 8)) : 0;
}

void Reader::I16(std::int16_t& v) {
    std::uint16_t u = 0;
    U16(u);
    // Undoes the cast of Writer::I16: 0xFFFF becomes -1.
    v = static_cast<std::int16_t>(u);
}

void Reader::U32(std::uint32_t& v) {
    std::uint8_t b[4] = {};
    v = Take(b, 4) ? (static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24))
                   : 0;
}

void Reader::I32(std::int32_t& v) {
    std::uint32_t u = 0;
    U32(u);
    v = static_cast<std::int32_t>(u);
}

void Reader::F32(float& v) {
    std::uint32_t u = 0;
    U32(u);
    v = std::bit_cast<float>(u);
}

void Reader::F64(double& v) {
    std::uint32_t low = 0, high = 0;
    U32(low);
    U32(high);
    v = std::bit_cast<double>((static_cast<std::uint64_t>(high) << 32) | low);
}

void Reader::Time(double& v) {
    F64(v);
    if (ok() && !std::isfinite(v)) {
        // Zeroed so that a caller who looks at the value before ok() finds no NaN or infinity.
        v = 0;
        Fail("a time that is not a finite number");
    }
}

void Reader::Bool(bool& v) {
    std::uint8_t b = 0;
    U8(b);
    // Just 0 and 1 are accepted, so each flag has a single encoding.
    if (ok() && b > 1) Fail("a flag of value #", b);
    v = b == 1;
}

void Reader::OptionalBool(std::optional<bool>& v) {
    std::uint8_t b = 0;
    U8(b);
    if (ok() && b > 2) Fail("an optional flag of value #", b);
    // 0 stands for no value, 1 for false and 2 for true, as Writer::OptionalBool writes them. A
    // failed read leaves 0 and so gives no value.
    v = b == 0 ? std::nullopt : std::optional<bool>(b == 2);
}

void Reader::Text(std::string& text, std::size_t maxBytes) {
    std::uint16_t size = 0;
    U16(size);
    if (!ok()) return;
    // The bound and the remaining bytes are checked before the copy, so a false length in the
    // packet cannot cause a large allocation.
    if (size > maxBytes) return Fail("a text of # bytes past its bound", size);
    if (remaining() < size) return Fail("a text cut short at byte #", position_);
    text.assign(reinterpret_cast<const char*>(bytes_.data() + position_), size);
    position_ += size;
    if (!Utf8Length(text)) {
        text.clear();
        Fail("a text that is not valid UTF-8");
    }
}

void Reader::Float3(rooms::Float3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void Reader::Float4(rooms::Float4& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
    F32(v.w);
}

void Reader::Value(rooms::Value& v) {
    std::uint8_t tag = 0;
    U8(tag);
    if (!ok()) return;
    // Checked before the cast, so the switch below meets only known types.
    if (tag > kMaxValueTag) return Fail("a value of unknown type #", tag);
    switch (static_cast<ValueType>(tag)) {
        case ValueType::None:
            v = std::monostate{};
            break;
        case ValueType::Bool:
            // emplace first makes the variant hold this type and returns a reference to the new
            // content, which the field reader then fills in place. The other cases with a payload
            // work alike.
            Bool(v.emplace<bool>());
            break;
        case ValueType::Int:
            I32(v.emplace<std::int32_t>());
            break;
        case ValueType::Float:
            F32(v.emplace<float>());
            break;
        case ValueType::Text:
            Text(v.emplace<std::string>(), kMaxTextBytes);
            break;
        case ValueType::Vector3:
            Float3(v.emplace<rooms::Float3>());
            break;
        case ValueType::Rotation:
            Float4(v.emplace<rooms::Float4>());
            break;
    }
}

void Reader::ValueList(Values& values, std::size_t maxCount) {
    std::uint8_t count = 0;
    U8(count);
    if (!ok()) return;
    if (count > maxCount) return Fail("a list of # values", count);
    values.clear();
    values.reserve(count);
    // Stops at the first failure, which can leave a last entry that was not fully read. The list
    // counts only if ok() still holds.
    for (std::uint8_t i = 0; i < count && ok(); ++i) Value(values.emplace_back());
}

// Must refuse the same bytes as Value and move equally far, because a skipped list counts as
// checked. A new value type therefore has to be added to both.
void Reader::SkipValue() {
    std::uint8_t tag = 0;
    U8(tag);
    if (!ok()) return;
    if (tag > kMaxValueTag) return Fail("a value of unknown type #", tag);
    const auto type = static_cast<ValueType>(tag);
    if (type == ValueType::Text) {
        // Texts are really read, since their length and UTF-8 need checking.
        std::string ignored;
        return Text(ignored, kMaxTextBytes);
    }
    // Flags also go through their reader, so that a byte such as 2 is refused instead of stepped
    // over.
    if (type == ValueType::Bool) {
        bool ignored = false;
        return Bool(ignored);
    }
    // Texts have returned above, so the -1 of FixedSize never reaches this cast.
    const auto size = static_cast<std::size_t>(FixedSize(type));
    if (remaining() < size) return Fail("a value cut short at byte #", position_);
    position_ += size;
}

// Comparing position() before and after the call gives the span of the list, its count byte
// included, in a form that Writer::Raw can pass on unchanged.
void Reader::SkipValueList(std::size_t maxCount) {
    std::uint8_t count = 0;
    U8(count);
    if (!ok()) return;
    if (count > maxCount) return Fail("a list of # values", count);
    for (std::uint8_t i = 0; i < count && ok(); ++i) SkipValue();
}

void Reader::Props(Properties& properties) {
    std::uint8_t count = 0;
    U8(count);
    if (!ok()) return;
    if (count > kMaxProperties) return Fail("a table of # properties", count);
    properties.clear();
    for (std::uint8_t i = 0; i < count && ok(); ++i) {
        std::string key;
        Text(key, kMaxPropertyKeyBytes);
        rooms::Value value;
        Value(value);
        // Comes before the key check because a failed read can also leave the key empty.
        if (!ok()) return;
        if (key.empty()) return Fail("a property without a key");
        // emplace does not overwrite, so a repeated key is noticed here and the first value stays
        // in the table.
        if (!properties.emplace(std::move(key), std::move(value)).second) return Fail("a property key twice");
    }
}

void Reader::TextList(std::vector<std::string>& texts, std::size_t maxCount, std::size_t maxBytes) {
    std::uint16_t count = 0;
    U16(count);
    if (!ok()) return;
    if (count > maxCount) return Fail("a list of # texts", count);
    texts.clear();
    // A large count costs little by itself: nothing is reserved, and the loop ends once the bytes
    // run out.
    for (std::uint16_t i = 0; i < count && ok(); ++i) Text(texts.emplace_back(), maxBytes);
}

// Measures by encoding for real, so the result follows any change of the format. An empty table
// takes 1 byte, its count; {"a": true} takes 6: count 1, key length 2, key 1, tag 1, flag 1.
std::size_t EncodedSize(const Properties& properties) {
    Writer writer;
    writer.Props(properties);
    return writer.bytes().size();
}

}  // namespace protocol::rooms
