#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Json.h"
#include "engine/core/TypeName.h"

namespace save_record_json_detail {
template <typename T>
struct SharedPtr : std::false_type {};
template <typename T>
struct SharedPtr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};
template <typename T>
struct Vector : std::false_type {};
template <typename T, typename A>
struct Vector<std::vector<T, A>> : std::true_type {
    using element = T;
};
struct Probe {
    template <typename G, typename S>
    void Member(const char*, G&&, S&&) {}
};
// Counts a record's members without reading them.
struct Counter {
    size_t count = 0;
    template <typename G, typename S>
    void Member(const char*, G&&, S&&) {
        ++count;
    }
};
}  // namespace save_record_json_detail

namespace save_record_json_detail {
// A record of plain float channels (SavedFloats): it lists one float member a channel, named and
// ordered as Channels() gives them.
template <typename T>
concept FloatChannels = requires(const T& t) {
    { T::kChannelCount } -> std::convertible_to<std::size_t>;
    t.ChannelValues();
    T::Channels()[0].name;
};
template <FloatChannels T>
inline constexpr auto kChannelNames = [] {
    std::array<const char*, T::kChannelCount> names{};
    const auto channels = T::Channels();
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = channels[i].name;
    return names;
}();
}  // namespace save_record_json_detail

// A saved record: a class that lists its JSON members through VisitMembers.
template <typename T>
concept SaveRecord = std::is_class_v<T> && requires(T& t, save_record_json_detail::Probe& v) {
    t.VisitMembers(v);
};

// Turns saved records into JSON and back with the save value converter.
//
// A record lists its members once, in the order they are written:
//
//   template <typename V>
//   void VisitMembers(V& v) {
//       v.Member("Id", [this] { return Id(); }, [this](std::optional<std::string> x) { SetId(std::move(x));
//       });
//       ...
//   }
//
// Writing calls every getter and writes what it gives. Reading goes through the JSON object's keys in
// their order, skips keys the record does not list and hands each value to the member's setter.
// Members that are records (std::shared_ptr<R>) or lists (std::shared_ptr<std::vector<E>>) are read
// into the object their getter returns (which may create it); a JSON null goes to the setter as
// absent. Read items are appended to a list the member already holds. Any value that cannot be
// read throws std::runtime_error naming the path of members to it.
class SaveRecordJson {
public:
    using Converter = JsonValueConverterForSaveValues;

    template <SaveRecord R>
    static engine::Json WriteRecord(R& record, const Converter& converter) {
        engine::Json out = engine::Json::object();
        // Room for every member first: an object that grows copies the members it holds.
        save_record_json_detail::Counter counter;
        record.VisitMembers(counter);
        out.get_ref<engine::Json::object_t&>().reserve(counter.count);
        Writer writer{converter, out};
        record.VisitMembers(writer);
        return out;
    }

    // A record's values as WriteRecord would write them, taken in one walk of the record (the same
    // getters called in the same order) into flat lists: cheap to take on the main thread, and
    // turned into the same JSON later on any thread, without the record.
    class Tape {
    public:
        // Takes the record's values; a tape given to reuse lends its memory.
        template <SaveRecord R>
        static Tape Of(R& record, Tape reuse = {}) {
            Tape tape = std::move(reuse);
            tape.count_ = 0;
            tape.text_.clear();
            tape.floats_.clear();
            tape.others_.clear();
            tape.key_ = nullptr;
            tape.TakeRecord(record);
            return tape;
        }
        // Makes room for a record of about this many values and bytes of text.
        void Reserve(size_t values, size_t textBytes) {
            if (values > capacity_) Grow(values);
            text_.reserve(textBytes);
        }
        Tape() = default;
        Tape(Tape&& other) noexcept { *this = std::move(other); }
        Tape& operator=(Tape&& other) noexcept {
            tokens_ = std::move(other.tokens_);
            count_ = std::exchange(other.count_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            text_ = std::move(other.text_);
            floats_ = std::move(other.floats_);
            others_ = std::move(other.others_);
            key_ = std::exchange(other.key_, nullptr);
            return *this;
        }
        // The tokens taken: one a value, object or list, two a record of float channels.
        size_t tokens() const { return count_; }
        size_t textBytes() const { return text_.size(); }
        // The JSON that WriteRecord gave when the tape was taken.
        engine::Json ToJson(const Converter& converter) const {
            Cursor at;
            return Build(at, converter);
        }
        // The compact text Converter::ToText gives of that JSON, written without building it.
        std::string ToText(const Converter& converter) const {
            std::string out;
            out.reserve(text_.size() + count_ * 16);
            Cursor at;
            Write(at, converter, out);
            return out;
        }

    private:
        enum class Kind : std::uint32_t { Object, Array, Null, Int, Int64, Bool, Float, Text, Other, Floats };
        // Texts and other values follow one another in their own lists, in the order of the tokens.
        // A record of float channels is two tokens: {key, Floats, channel count}, then {the channels'
        // names (a static list), Floats, 0}; its values follow one another in their own list.
        struct Token {
            const char* key;  // the member's name inside an object, else null
            Kind kind;
            std::uint32_t a;  // count (object, array), value (ints, bool), bits (float), length (text)
        };
        struct Cursor {
            size_t token = 0;
            size_t text = 0;
            size_t other = 0;
            size_t floats = 0;
        };

        // Appends a token. The storage grows by hand so that this stays a few inlined stores.
        void Push(const char* key, Kind kind, std::uint32_t a) {
            if (count_ == capacity_) [[unlikely]]
                Grow(capacity_ * 2 + 64);
            tokens_[count_++] = Token{key, kind, a};
        }
        void Grow(size_t capacity) {
            auto grown = std::make_unique_for_overwrite<Token[]>(capacity);
            std::copy(tokens_.get(), tokens_.get() + count_, grown.get());
            tokens_ = std::move(grown);
            capacity_ = capacity;
        }

        template <SaveRecord R>
        void TakeRecord(R& record) {
            const size_t at = count_;
            Push(std::exchange(key_, nullptr), Kind::Object, 0);
            TapeWriter writer{*this};
            record.VisitMembers(writer);
            tokens_[at].a = writer.count;
        }
        struct TapeWriter {
            Tape& tape;
            std::uint32_t count = 0;
            template <typename G, typename S>
            void Member(const char* key, G&& get, S&&) {
                ++count;
                tape.key_ = key;
                tape.Take(get());
            }
        };

        template <typename T>
        void Take(const T& value) {
            using namespace save_record_json_detail;
            const char* key = std::exchange(key_, nullptr);
            if constexpr (std::is_same_v<T, int>) {
                Push(key, Kind::Int, static_cast<std::uint32_t>(value));
            } else if constexpr (std::is_same_v<T, bool>) {
                Push(key, Kind::Bool, value ? 1u : 0u);
            } else if constexpr (std::is_same_v<T, float>) {
                Push(key, Kind::Float, std::bit_cast<std::uint32_t>(value));
            } else if constexpr (std::is_same_v<T, std::string>) {
                PushText(key, value);
            } else if constexpr (std::is_same_v<T, std::optional<int>> ||
                                 std::is_same_v<T, std::optional<float>> ||
                                 std::is_same_v<T, std::optional<std::string>>) {
                if (!value) {
                    Push(key, Kind::Null, 0);
                } else {
                    key_ = key;
                    Take(*value);
                }
            } else if constexpr (Converter::CanConvert<T>()) {
                PushOther(key, Converter().WriteJson(value));
            } else if constexpr (std::is_enum_v<T>) {
                if constexpr (EnumGoesByName<T>()) {
                    if (auto name = EnumName(value)) {
                        PushText(key, *name);
                        return;
                    }
                }
                const auto number = static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
                if (number >= INT32_MIN && number <= INT32_MAX)
                    Push(key, Kind::Int64, static_cast<std::uint32_t>(static_cast<std::int32_t>(number)));
                else
                    PushOther(key, engine::Json(number));
            } else if constexpr (SharedPtr<T>::value) {
                using E = typename SharedPtr<T>::element;
                if (!value) {
                    Push(key, Kind::Null, 0);
                } else if constexpr (FloatChannels<E>) {
                    const auto values = value->ChannelValues();
                    Push(key, Kind::Floats, static_cast<std::uint32_t>(values.size()));
                    Push(reinterpret_cast<const char*>(kChannelNames<E>.data()), Kind::Floats, 0);
                    floats_.insert(floats_.end(), values.begin(), values.end());
                } else if constexpr (SaveRecord<E>) {
                    key_ = key;
                    TakeRecord(*value);
                } else {
                    key_ = key;
                    Take(*value);
                }
            } else if constexpr (Vector<T>::value) {
                const size_t n = value.size();
                Push(key, Kind::Array, static_cast<std::uint32_t>(n));
                for (size_t i = 0; i < n; ++i) {
                    // A list's records lie all over memory: the ones a few places ahead are fetched
                    // while this one is taken.
                    if constexpr (SharedPtr<typename Vector<T>::element>::value) {
                        using E = typename SharedPtr<typename Vector<T>::element>::element;
                        constexpr size_t kAhead = 4;
                        if (i + kAhead < n)
                            if (const E* ahead = value[i + kAhead].get())
                                for (size_t at = 0; at < sizeof(E); at += 64)
                                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + at);
                    }
                    Take(value[i]);
                }
            } else {
                static_assert(!SaveRecord<T>,
                              "write a record through WriteRecord, which may create its members");
                PushOther(key, engine::Json(value));
            }
        }
        void PushText(const char* key, std::string_view text) {
            if (text.size() > UINT32_MAX) {
                PushOther(key, engine::Json(std::string(text)));
                return;
            }
            Push(key, Kind::Text, static_cast<std::uint32_t>(text.size()));
            text_.append(text);
        }
        void PushOther(const char* key, engine::Json json) {
            Push(key, Kind::Other, 0);
            others_.push_back(std::move(json));
        }

        engine::Json Build(Cursor& at, const Converter& converter) const {
            const Token& t = tokens_[at.token++];
            switch (t.kind) {
                case Kind::Object: {
                    engine::Json out = engine::Json::object();
                    out.get_ref<engine::Json::object_t&>().reserve(t.a);
                    for (std::uint32_t i = 0; i < t.a; ++i) {
                        const char* key = tokens_[at.token].key;
                        out[key] = Build(at, converter);
                    }
                    return out;
                }
                case Kind::Array: {
                    engine::Json out = engine::Json::array();
                    auto& items = out.get_ref<engine::Json::array_t&>();
                    items.reserve(t.a);
                    for (std::uint32_t i = 0; i < t.a; ++i) items.push_back(Build(at, converter));
                    return out;
                }
                case Kind::Null:
                    return nullptr;
                case Kind::Int:
                    return converter.WriteJson(static_cast<int>(t.a));
                case Kind::Int64:
                    return static_cast<std::int64_t>(static_cast<std::int32_t>(t.a));
                case Kind::Bool:
                    return converter.WriteJson(t.a != 0);
                case Kind::Float:
                    return converter.WriteJson(std::bit_cast<float>(t.a));
                case Kind::Text: {
                    const size_t from = at.text;
                    at.text += t.a;
                    return converter.WriteJson(text_.substr(from, t.a));
                }
                case Kind::Other:
                    return others_[at.other++];
                case Kind::Floats: {
                    const char* const* names = ChannelNamesAt(at.token++);
                    engine::Json out = engine::Json::object();
                    out.get_ref<engine::Json::object_t&>().reserve(t.a);
                    for (std::uint32_t i = 0; i < t.a; ++i)
                        out[names[i]] = converter.WriteJson(floats_[at.floats++]);
                    return out;
                }
            }
            return nullptr;
        }

        void Write(Cursor& at, const Converter& converter, std::string& out) const {
            const Token& t = tokens_[at.token++];
            switch (t.kind) {
                case Kind::Object:
                case Kind::Array: {
                    const bool object = t.kind == Kind::Object;
                    if (t.a == 0) {
                        out += object ? "{}" : "[]";
                        return;
                    }
                    out += object ? '{' : '[';
                    for (std::uint32_t i = 0; i < t.a; ++i) {
                        if (i > 0) out += ',';
                        if (object) {
                            Converter::AppendQuoted(tokens_[at.token].key, out);
                            out += ':';
                        }
                        Write(at, converter, out);
                    }
                    out += object ? '}' : ']';
                    return;
                }
                case Kind::Text: {
                    const size_t from = at.text;
                    at.text += t.a;
                    Converter::AppendQuoted(std::string_view(text_).substr(from, t.a), out);
                    return;
                }
                case Kind::Other:
                    converter.AppendText(others_[at.other++], out);
                    return;
                case Kind::Floats: {
                    const char* const* names = ChannelNamesAt(at.token++);
                    out += '{';
                    for (std::uint32_t i = 0; i < t.a; ++i) {
                        if (i > 0) out += ',';
                        Converter::AppendQuoted(names[i], out);
                        out += ':';
                        converter.AppendText(converter.WriteJson(floats_[at.floats++]), out);
                    }
                    out += '}';
                    return;
                }
                default: {
                    // Scalars: the very values Build gives, written by the converter's writer.
                    Cursor scalar{at.token - 1, 0, 0};
                    converter.AppendText(Build(scalar, converter), out);
                    return;
                }
            }
        }

        const char* const* ChannelNamesAt(size_t token) const {
            return reinterpret_cast<const char* const*>(tokens_[token].key);
        }

        std::unique_ptr<Token[]> tokens_;
        size_t count_ = 0;
        size_t capacity_ = 0;
        std::string text_;
        std::vector<float> floats_;
        std::vector<engine::Json> others_;
        const char* key_ = nullptr;
    };

    template <typename T>
    static engine::Json Write(const T& value, const Converter& converter) {
        using namespace save_record_json_detail;
        if constexpr (Converter::CanConvert<T>()) {
            return converter.WriteJson(value);
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (EnumGoesByName<T>()) {
                if (auto name = EnumName(value)) return std::string(*name);
            }
            return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (SharedPtr<T>::value) {
            using E = typename SharedPtr<T>::element;
            if (!value) return nullptr;
            if constexpr (SaveRecord<E>)
                return WriteRecord(*value, converter);
            else
                return Write(*value, converter);
        } else if constexpr (Vector<T>::value) {
            engine::Json array = engine::Json::array();
            array.get_ref<engine::Json::array_t&>().reserve(value.size());
            for (const auto& item : value) array.push_back(Write(item, converter));
            return array;
        } else if constexpr (SaveRecord<T>) {
            static_assert(!SaveRecord<T>, "write a record through WriteRecord, which may create its members");
            return nullptr;
        } else {
            return engine::Json(value);
        }
    }

    template <SaveRecord R>
    static void Populate(const engine::Json& json, R& record, const Converter& converter) {
        if (!json.is_object())
            throw std::runtime_error("Expected an object for " + engine::TypeName<R>() + ", found " +
                                     json.dump());
        for (auto it = json.begin(); it != json.end(); ++it) {
            Reader reader{it.key(), it.value(), converter};
            record.VisitMembers(reader);
        }
    }

    template <typename T>
    static T Read(const engine::Json& json, const Converter& converter) {
        using namespace save_record_json_detail;
        if constexpr (Converter::CanConvert<T>()) {
            return converter.template ReadJson<T>(json);
        } else if constexpr (std::is_enum_v<T>) {
            return ReadEnum<T>(json);
        } else if constexpr (SharedPtr<T>::value) {
            using E = typename SharedPtr<T>::element;
            if (json.is_null()) return nullptr;
            if constexpr (SaveRecord<E>) {
                auto record = std::make_shared<E>();
                Populate(json, *record, converter);
                return record;
            } else {
                return std::make_shared<E>(Read<E>(json, converter));
            }
        } else if constexpr (Vector<T>::value) {
            if (!json.is_array()) throw std::runtime_error("Expected an array, found " + json.dump());
            T list;
            AppendItems(json, list, converter);
            return list;
        } else if constexpr (SaveRecord<T>) {
            T record;
            Populate(json, record, converter);
            return record;
        } else {
            return json.template get<T>();
        }
    }

private:
    struct Writer {
        const Converter& converter;
        engine::Json& out;
        template <typename G, typename S>
        void Member(const char* key, G&& get, S&&) {
            out[key] = Write(get(), converter);
        }
    };

    struct Reader {
        const std::string& key;
        const engine::Json& value;
        const Converter& converter;
        bool done = false;
        template <typename G, typename S>
        void Member(const char* name, G&& get, S&& set) {
            if (done || key != name) return;
            done = true;
            try {
                ReadMember(value, get, set, converter);
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(name) + " > " + e.what());
            }
        }
    };

    template <typename G, typename S>
    static void ReadMember(const engine::Json& json, G& get, S& set, const Converter& converter) {
        using namespace save_record_json_detail;
        using T = std::remove_cvref_t<decltype(get())>;
        if constexpr (SharedPtr<T>::value) {
            using E = typename SharedPtr<T>::element;
            if (json.is_null()) {
                set(T{});
                return;
            }
            if constexpr (SaveRecord<E>) {
                T current = get();
                if (current)
                    Populate(json, *current, converter);
                else
                    set(Read<T>(json, converter));
            } else if constexpr (Vector<E>::value) {
                if (!json.is_array()) throw std::runtime_error("Expected an array, found " + json.dump());
                T current = get();
                if (current)
                    AppendItems(json, *current, converter);
                else
                    set(Read<T>(json, converter));
            } else {
                set(Read<T>(json, converter));
            }
        } else {
            set(Read<T>(json, converter));
        }
    }

    template <typename L>
    static void AppendItems(const engine::Json& array, L& list, const Converter& converter) {
        using E = typename L::value_type;
        size_t index = 0;
        for (const auto& item : array) {
            try {
                list.push_back(Read<E>(item, converter));
            } catch (const std::exception& e) {
                throw std::runtime_error("[" + std::to_string(index) + "] > " + e.what());
            }
            ++index;
        }
    }

    template <typename E>
    static E ReadEnum(const engine::Json& json) {
        using U = std::underlying_type_t<E>;
        if (json.is_number_integer()) {
            auto wide = json.is_number_unsigned() ? static_cast<long double>(json.get<std::uint64_t>())
                                                  : static_cast<long double>(json.get<std::int64_t>());
            if (wide < static_cast<long double>(std::numeric_limits<U>::min()) ||
                wide > static_cast<long double>(std::numeric_limits<U>::max()))
                throw std::runtime_error("Value " + json.dump() + " is outside the range of " +
                                         engine::TypeName<E>());
            return static_cast<E>(static_cast<U>(wide));
        }
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            if constexpr (NamedEnum<E>) {
                for (const auto& entry : EnumTraits<E>::entries)
                    if (EqualsIgnoringCase(entry.name, text)) return entry.value;
            }
            int number = 0;
            if (NumberFormat::TryParseInt32(text, number)) return static_cast<E>(static_cast<U>(number));
        }
        throw std::runtime_error("Could not convert " + json.dump() + " to " + engine::TypeName<E>());
    }

    static bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
};
