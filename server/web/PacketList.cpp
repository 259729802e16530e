#include "web/PacketList.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "protocol/web/Packets.h"

namespace web {

namespace {

// Events of the JSON reader, taken as they come: depth 1 is the array, 2 a packet, deeper the inside
// of a member the server skips. Returning false ends the reading at once.
class PacketReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<Database::Packet> packets;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }

    bool string(string_t& text) override {
        if (depth_ != 2) return Scalar();
        if (member_ == Member::Field) field_ = std::move(text);
        if (member_ == Member::Value) value_ = std::move(text);
        return true;
    }

    bool key(string_t& name) override {
        if (depth_ == 2)
            member_ = name == protocol::web::kFieldKey   ? Member::Field
                      : name == protocol::web::kValueKey ? Member::Value
                                                         : Member::Other;
        return true;
    }

    bool start_array(std::size_t) override { return Open(depth_ == 0); }
    bool end_array() override {
        --depth_;
        return true;
    }

    bool start_object(std::size_t) override {
        if (depth_ == 1) {
            field_.reset();
            value_.reset();
        }
        return Open(depth_ == 1);
    }
    bool end_object() override {
        if (--depth_ != 1) return true;
        if (!field_ || !value_ || packets.size() == PacketList::MaxPackets) return false;
        packets.push_back({std::move(*field_), std::move(*value_)});
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class Member { Other, Field, Value };

    // The array opens at the top, a packet inside it; any other container is the value of a member
    // other than "field" and "value", within the depth.
    bool Open(bool expected) {
        const bool allowed = expected || (depth_ >= 2 && !(depth_ == 2 && member_ != Member::Other));
        ++depth_;
        return allowed && depth_ <= PacketList::MaxDepth;
    }
    // A plain value: only inside a packet, and never as its "field" or "value".
    bool Scalar() const { return depth_ > 2 || (depth_ == 2 && member_ == Member::Other); }

    std::size_t depth_ = 0;
    Member member_ = Member::Other;
    std::optional<std::string> field_;
    std::optional<std::string> value_;
};

}  // namespace

std::optional<std::vector<Database::Packet>> PacketList::Read(std::string_view text) {
    PacketReader reader;
    if (!nlohmann::json::sax_parse(text, &reader)) return std::nullopt;
    return std::move(reader.packets);
}

}  // namespace web
