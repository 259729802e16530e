#pragma once
#include <bit>
#include <climits>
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
            tape.tokens_.clear();
            tape.text_.clear();
            tape.others_.clear();
            tape.key_ = nullptr;
            tape.TakeRecord(record);
            return tape;
        }
        // Makes room for a record of about this many values and bytes of text.
        void Reserve(size_t values, size_t textBytes) {
            tokens_.reserve(values);
            text_.reserve(textBytes);
        }
        size_t values() const { return tokens_.size(); }
        size_t textBytes() const { return text_.size(); }
        // The JSON that WriteRecord gave when the tape was taken.
        engine::Json ToJson(const Converter& converter) const {
            Cursor at;
            return Build(at, converter);
        }
        // The compact text Converter::ToText gives of that JSON, written without building it.
        std::string ToText(const Converter& converter) const {
            std::string out;
            out.reserve(text_.size() + tokens_.size() * 16);
            Cursor at;
            Write(at, converter, out);
            return out;
        }

    private:
        enum class Kind : std::uint32_t { Object, Array, Null, Int, Int64, Bool, Float, Text, Other };
        // Texts and other values follow one another in their own lists, in the order of the tokens.
        struct Token {
            const char* key;  // the member's name inside an object, else null
            Kind kind;
            std::uint32_t a;  // count (object, array), value (ints, bool), bits (float), length (text)
        };
        struct Cursor {
            size_t token = 0;
            size_t text = 0;
            size_t other = 0;
        };

        template <SaveRecord R>
        void TakeRecord(R& record) {
            const size_t at = tokens_.size();
            tokens_.push_back({std::exchange(key_, nullptr), Kind::Object, 0});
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
                tokens_.push_back({key, Kind::Int, static_cast<std::uint32_t>(value)});
            } else if constexpr (std::is_same_v<T, bool>) {
                tokens_.push_back({key, Kind::Bool, value ? 1u : 0u});
            } else if constexpr (std::is_same_v<T, float>) {
                tokens_.push_back({key, Kind::Float, std::bit_cast<std::uint32_t>(value)});
            } else if constexpr (std::is_same_v<T, std::string>) {
                PushText(key, value);
            } else if constexpr (std::is_same_v<T, std::optional<int>> ||
                                 std::is_same_v<T, std::optional<float>> ||
                                 std::is_same_v<T, std::optional<std::string>>) {
                if (!value) {
                    tokens_.push_back({key, Kind::Null, 0});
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
                    tokens_.push_back(
                        {key, Kind::Int64, static_cast<std::uint32_t>(static_cast<std::int32_t>(number))});
                else
                    PushOther(key, engine::Json(number));
            } else if constexpr (SharedPtr<T>::value) {
                using E = typename SharedPtr<T>::element;
                if (!value) {
                    tokens_.push_back({key, Kind::Null, 0});
                } else if constexpr (SaveRecord<E>) {
                    key_ = key;
                    TakeRecord(*value);
                } else {
                    key_ = key;
                    Take(*value);
                }
            } else if constexpr (Vector<T>::value) {
                tokens_.push_back({key, Kind::Array, static_cast<std::uint32_t>(value.size())});
                for (const auto& item : value) Take(item);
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
            tokens_.push_back({key, Kind::Text, static_cast<std::uint32_t>(text.size())});
            text_.append(text);
        }
        void PushOther(const char* key, engine::Json json) {
            tokens_.push_back({key, Kind::Other, 0});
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
                default: {
                    // Scalars: the very values Build gives, written by the converter's writer.
                    Cursor scalar{at.token - 1, 0, 0};
                    converter.AppendText(Build(scalar, converter), out);
                    return;
                }
            }
        }

        std::vector<Token> tokens_;
        std::string text_;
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
