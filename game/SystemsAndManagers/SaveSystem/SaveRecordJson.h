#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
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
#include "engine/core/Jobs.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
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
            tape.others_.clear();
            tape.names_.clear();
            tape.partsUsed_ = 0;
            tape.split_ = engine::Runtime::Exists() && engine::Runtime::Current().IsMainThread();
            const Names* names = nullptr;
            tape.TakeRecord(record, names);
            return tape;
        }
        // Makes room for a record of about this many tokens and bytes of text.
        void Reserve(size_t tokens, size_t textBytes) {
            if (tokens > capacity_) Grow(tokens);
            text_.reserve(textBytes);
        }
        Tape() = default;
        Tape(Tape&& other) noexcept { *this = std::move(other); }
        Tape& operator=(Tape&& other) noexcept {
            tokens_ = std::move(other.tokens_);
            count_ = std::exchange(other.count_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            text_ = std::move(other.text_);
            others_ = std::move(other.others_);
            names_ = std::move(other.names_);
            parts_ = std::move(other.parts_);
            partsUsed_ = std::exchange(other.partsUsed_, 0);
            items_ = std::exchange(other.items_, 0);
            split_ = std::exchange(other.split_, false);
            return *this;
        }
        // The tokens taken (eight bytes each): one a value or list, two an object, two and one for
        // each two channels a record of float channels.
        size_t tokens() const {
            size_t tokens = count_;
            for (size_t p = 0; p < partsUsed_; ++p) tokens += parts_[p]->count_;
            return tokens;
        }
        size_t textBytes() const {
            size_t bytes = text_.size();
            for (size_t p = 0; p < partsUsed_; ++p) bytes += parts_[p]->text_.size();
            return bytes;
        }
        // The JSON that WriteRecord gave when the tape was taken.
        engine::Json ToJson(const Converter& converter) const {
            Cursor at;
            return Build(at, converter);
        }
        // The compact text Converter::ToText gives of that JSON, written without building it.
        std::string ToText(const Converter& converter) const {
            std::string out;
            out.reserve(textBytes() + tokens() * 12);
            Cursor at;
            Write(at, converter, out);
            return out;
        }

    private:
        enum class Kind : std::uint32_t {
            Object,
            Array,
            Null,
            Int,
            Int64,
            Bool,
            Float,
            Text,
            Other,
            Floats,
            Part
        };
        // A value, or the head of an object or list, in eight bytes:
        // - an object of n members: {Object, n}, a token holding the list of its members' names,
        //   then the members;
        // - a list of n items: {Array, n}, then the items;
        // - a record of n float channels: {Floats, n}, a token holding the channels' names (a static
        //   list), then the channels, two to a token;
        // - a text: {Text, its length}, its bytes next in the tape's text; a value of another kind:
        //   {Other, 0}, the value next in the tape's other values;
        // - ints, bools and floats: {kind, the value's bits};
        // - among a list's items, {Part, p}: the items taken into part p of the tape (see TakeInParts).
        struct Token {
            Kind kind;
            std::uint32_t a;
        };
        static_assert(sizeof(Token) == sizeof(const void*), "a token holds a pointer");
        // The members' names of records of one type, in the order they list them. The records of a
        // type share one list; a record that lists other names is given a list of its own.
        struct Names {
            const void* type;
            std::vector<const char*> keys;
        };
        template <typename R>
        static constexpr char kTypeTag = 0;
        struct Cursor {
            size_t token = 0;
            size_t text = 0;
            size_t other = 0;
        };

        // Appends a token. The storage grows by hand so that this stays a few inlined stores.
        void Push(Kind kind, std::uint32_t a) {
            if (count_ == capacity_) [[unlikely]]
                Grow(capacity_ * 2 + 64);
            tokens_[count_++] = Token{kind, a};
        }
        void PushPointer(const void* pointer) {
            if (count_ == capacity_) [[unlikely]]
                Grow(capacity_ * 2 + 64);
            tokens_[count_++] = std::bit_cast<Token>(pointer);
        }
        template <typename P>
        P PointerAt(size_t token) const {
            return static_cast<P>(std::bit_cast<const void*>(tokens_[token]));
        }
        void Grow(size_t capacity) {
            auto grown = std::make_unique_for_overwrite<Token[]>(capacity);
            std::copy(tokens_.get(), tokens_.get() + count_, grown.get());
            tokens_ = std::move(grown);
            capacity_ = capacity;
        }

        // The newest list of names taken for records of this type, if any.
        const Names* NamesOf(const void* type) const {
            for (auto it = names_.rbegin(); it != names_.rend(); ++it)
                if ((*it)->type == type) return it->get();
            return nullptr;
        }
        // A new list for a record of this type whose first `same` names are those of `like`.
        Names* NewNames(const void* type, const Names* like, size_t same) {
            auto names = std::make_unique<Names>();
            names->type = type;
            if (like)
                names->keys.assign(like->keys.begin(),
                                   like->keys.begin() + static_cast<std::ptrdiff_t>(same));
            names_.push_back(std::move(names));
            return names_.back().get();
        }

        // Takes a record; `names` is the list its type's records had so far (null: look it up), and
        // becomes the list this record's names are in.
        template <SaveRecord R>
        void TakeRecord(R& record, const Names*& names) {
            const void* type = &kTypeTag<R>;
            if (!names) names = NamesOf(type);
            const size_t at = count_;
            Push(Kind::Object, 0);
            PushPointer(nullptr);
            TapeWriter writer{*this, type, names};
            record.VisitMembers(writer);
            if (!writer.own && writer.count != (names ? names->keys.size() : 0))
                writer.own = NewNames(type, names, writer.count);
            if (writer.own) names = writer.own;
            tokens_[at].a = writer.count;
            tokens_[at + 1] = std::bit_cast<Token>(static_cast<const void*>(names));
        }
        struct TapeWriter {
            Tape& tape;
            const void* type;
            const Names* names;
            Names* own = nullptr;  // this record's own list, once a name differs from `names`
            std::uint32_t count = 0;
            template <typename G, typename S>
            void Member(const char* key, G&& get, S&&) {
                if (!own) [[likely]] {
                    if (!names || count >= names->keys.size() || !SameKey(names->keys[count], key))
                        own = tape.NewNames(type, names, count);
                }
                if (own) own->keys.push_back(key);
                ++count;
                tape.Take(get());
            }
            static bool SameKey(const char* a, const char* b) {
                return a == b || std::string_view(a) == std::string_view(b);
            }
        };

        template <typename T>
        void Take(const T& value) {
            using namespace save_record_json_detail;
            if constexpr (std::is_same_v<T, int>) {
                Push(Kind::Int, static_cast<std::uint32_t>(value));
            } else if constexpr (std::is_same_v<T, bool>) {
                Push(Kind::Bool, value ? 1u : 0u);
            } else if constexpr (std::is_same_v<T, float>) {
                Push(Kind::Float, std::bit_cast<std::uint32_t>(value));
            } else if constexpr (std::is_same_v<T, std::string>) {
                PushText(value);
            } else if constexpr (std::is_same_v<T, std::optional<int>> ||
                                 std::is_same_v<T, std::optional<float>> ||
                                 std::is_same_v<T, std::optional<std::string>>) {
                if (!value)
                    Push(Kind::Null, 0);
                else
                    Take(*value);
            } else if constexpr (Converter::CanConvert<T>()) {
                PushOther(Converter().WriteJson(value));
            } else if constexpr (std::is_enum_v<T>) {
                if constexpr (EnumGoesByName<T>()) {
                    if (auto name = EnumName(value)) {
                        PushText(*name);
                        return;
                    }
                }
                const auto number = static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
                if (number >= INT32_MIN && number <= INT32_MAX)
                    Push(Kind::Int64, static_cast<std::uint32_t>(static_cast<std::int32_t>(number)));
                else
                    PushOther(engine::Json(number));
            } else if constexpr (SharedPtr<T>::value) {
                using E = typename SharedPtr<T>::element;
                if (!value) {
                    Push(Kind::Null, 0);
                } else if constexpr (FloatChannels<E>) {
                    PushFloats(kChannelNames<E>.data(), value->ChannelValues());
                } else if constexpr (SaveRecord<E>) {
                    const Names* names = nullptr;
                    TakeRecord(*value, names);
                } else {
                    Take(*value);
                }
            } else if constexpr (Vector<T>::value) {
                const size_t n = value.size();
                Push(Kind::Array, static_cast<std::uint32_t>(n));
                if constexpr (SharedPtr<typename Vector<T>::element>::value) {
                    using E = typename SharedPtr<typename Vector<T>::element>::element;
                    if constexpr (SaveRecord<E>) {
                        // The items of a list of records share their names' list.
                        const Names* names = nullptr;
                        const size_t start = count_;
                        for (size_t i = 0; i < n; ++i) {
                            if (i == 1 && split_ && SplitsAfter(count_ - start, n - 1)) {
                                TakeInParts(value, 1, names);
                                return;
                            }
                            FetchAhead(value, i);
                            if (E* item = value[i].get())
                                TakeRecord(*item, names);
                            else
                                Push(Kind::Null, 0);
                        }
                        return;
                    }
                }
                for (size_t i = 0; i < n; ++i) Take(value[i]);
            } else {
                static_assert(!SaveRecord<T>,
                              "write a record through WriteRecord, which may create its members");
                PushOther(engine::Json(value));
            }
        }
        // A long list of large records (its first item made this many tokens) is taken by the job
        // system's workers, its items after the first split between a few parts of the tape, while
        // this thread waits for them (and takes parts itself): the record is only read meanwhile.
        static constexpr size_t kMaxParts = 8, kItemsAPart = 4, kTokensToSplit = 16384;
        static bool SplitsAfter(size_t firstItemTokens, size_t rest) {
            return rest >= 2 * kItemsAPart && firstItemTokens * rest >= kTokensToSplit;
        }
        template <typename L>
        void TakeInParts(const L& list, size_t from, const Names* names) {
            const size_t rest = list.size() - from;
            const size_t count = std::min(kMaxParts, rest / kItemsAPart);
            const size_t first = partsUsed_;
            partsUsed_ += count;
            while (parts_.size() < partsUsed_) parts_.push_back(std::make_unique<Tape>());
            for (size_t p = 0; p < count; ++p) Push(Kind::Part, static_cast<std::uint32_t>(first + p));
            std::vector<std::exception_ptr> errors(count);
            auto takePart = [&](int p) {
                Tape& part = *parts_[first + static_cast<size_t>(p)];
                try {
                    part.count_ = 0;
                    part.text_.clear();
                    part.others_.clear();
                    part.names_.clear();
                    const size_t begin = from + rest * static_cast<size_t>(p) / count;
                    const size_t end = from + rest * static_cast<size_t>(p + 1) / count;
                    const Names* partNames = names;
                    for (size_t i = begin; i < end; ++i) {
                        FetchAhead(list, i);
                        if (auto* item = list[i].get())
                            part.TakeRecord(*item, partNames);
                        else
                            part.Push(Kind::Null, 0);
                    }
                    part.items_ = static_cast<std::uint32_t>(end - begin);
                } catch (...) {
                    errors[static_cast<size_t>(p)] = std::current_exception();
                }
            };
            engine::Jobs::ScheduleParallelFor(static_cast<int>(count), 1, takePart).Complete();
            for (const auto& error : errors)
                if (error) std::rethrow_exception(error);
        }

        // A list's records lie all over memory: the one a few places ahead is fetched while this one
        // is taken.
        template <typename L>
        static void FetchAhead(const L& list, size_t i) {
            using E = typename L::value_type::element_type;
            constexpr size_t kAhead = 4;
            if (i + kAhead < list.size())
                if (const E* ahead = list[i + kAhead].get())
                    for (size_t at = 0; at < sizeof(E); at += 64)
                        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + at);
        }
        void PushText(std::string_view text) {
            if (text.size() > UINT32_MAX) {
                PushOther(engine::Json(std::string(text)));
                return;
            }
            Push(Kind::Text, static_cast<std::uint32_t>(text.size()));
            text_.append(text);
        }
        void PushOther(engine::Json json) {
            Push(Kind::Other, 0);
            others_.push_back(std::move(json));
        }
        template <size_t N>
        void PushFloats(const char* const* names, const std::array<float, N>& values) {
            constexpr size_t kTokens = 2 + (N + 1) / 2;
            if (count_ + kTokens > capacity_) [[unlikely]]
                Grow(std::max(capacity_ * 2 + 64, count_ + kTokens));
            Token* at = tokens_.get() + count_;
            at[0] = Token{Kind::Floats, static_cast<std::uint32_t>(N)};
            at[1] = std::bit_cast<Token>(static_cast<const void*>(names));
            at[kTokens - 1] = Token{};
            std::memcpy(at + 2, values.data(), N * sizeof(float));
            count_ += kTokens;
        }
        // Channel `channel` of the float record whose channels start at token `firstToken`.
        float ChannelAt(size_t firstToken, std::uint32_t channel) const {
            float value;
            std::memcpy(&value,
                        reinterpret_cast<const char*>(tokens_.get() + firstToken) + channel * sizeof(float),
                        sizeof(float));
            return value;
        }

        engine::Json Build(Cursor& at, const Converter& converter) const {
            const Token& t = tokens_[at.token++];
            switch (t.kind) {
                case Kind::Object: {
                    const Names* names = PointerAt<const Names*>(at.token++);
                    engine::Json out = engine::Json::object();
                    out.get_ref<engine::Json::object_t&>().reserve(t.a);
                    for (std::uint32_t i = 0; i < t.a; ++i) out[names->keys[i]] = Build(at, converter);
                    return out;
                }
                case Kind::Array: {
                    engine::Json out = engine::Json::array();
                    auto& items = out.get_ref<engine::Json::array_t&>();
                    items.reserve(t.a);
                    ForEachItem(at, t.a, [&](const Tape& tape, Cursor& item) {
                        items.push_back(tape.Build(item, converter));
                    });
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
                    const char* const* names = PointerAt<const char* const*>(at.token++);
                    const size_t first = at.token;
                    at.token += (t.a + 1) / 2;
                    engine::Json out = engine::Json::object();
                    out.get_ref<engine::Json::object_t&>().reserve(t.a);
                    for (std::uint32_t i = 0; i < t.a; ++i)
                        out[names[i]] = converter.WriteJson(ChannelAt(first, i));
                    return out;
                }
                case Kind::Part:
                    break;  // read among a list's items (ForEachItem)
            }
            return nullptr;
        }

        void Write(Cursor& at, const Converter& converter, std::string& out) const {
            const Token& t = tokens_[at.token++];
            switch (t.kind) {
                case Kind::Object: {
                    const Names* names = PointerAt<const Names*>(at.token++);
                    if (t.a == 0) {
                        out += "{}";
                        return;
                    }
                    out += '{';
                    for (std::uint32_t i = 0; i < t.a; ++i) {
                        if (i > 0) out += ',';
                        Converter::AppendQuoted(names->keys[i], out);
                        out += ':';
                        Write(at, converter, out);
                    }
                    out += '}';
                    return;
                }
                case Kind::Array: {
                    if (t.a == 0) {
                        out += "[]";
                        return;
                    }
                    out += '[';
                    bool first = true;
                    ForEachItem(at, t.a, [&](const Tape& tape, Cursor& item) {
                        if (!first) out += ',';
                        first = false;
                        tape.Write(item, converter, out);
                    });
                    out += ']';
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
                    const char* const* names = PointerAt<const char* const*>(at.token++);
                    const size_t first = at.token;
                    at.token += (t.a + 1) / 2;
                    out += '{';
                    for (std::uint32_t i = 0; i < t.a; ++i) {
                        if (i > 0) out += ',';
                        Converter::AppendQuoted(names[i], out);
                        out += ':';
                        converter.AppendText(converter.WriteJson(ChannelAt(first, i)), out);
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

        // Calls each(tape, cursor) for the n items of a list whose first item is at `at`: with this
        // tape for an item of its own, with a part for each item taken into it.
        template <typename Each>
        void ForEachItem(Cursor& at, std::uint32_t n, Each&& each) const {
            for (std::uint32_t i = 0; i < n;) {
                if (tokens_[at.token].kind == Kind::Part) {
                    const Tape& part = *parts_[tokens_[at.token++].a];
                    Cursor inPart;
                    for (std::uint32_t k = 0; k < part.items_; ++k) each(part, inPart);
                    i += part.items_;
                } else {
                    each(*this, at);
                    ++i;
                }
            }
        }

        std::unique_ptr<Token[]> tokens_;
        size_t count_ = 0;
        size_t capacity_ = 0;
        std::string text_;
        std::vector<engine::Json> others_;
        std::vector<std::unique_ptr<Names>> names_;
        // The parts of long lists (in use: the first partsUsed_), and in a part, its items.
        std::vector<std::unique_ptr<Tape>> parts_;
        size_t partsUsed_ = 0;
        std::uint32_t items_ = 0;
        bool split_ = false;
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
