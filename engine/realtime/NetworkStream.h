#pragma once
// The observed state of one networked object in one stream packet: the owner writes values in an
// order its copies read them back in. Each value keeps its type.
#include <cstddef>
#include <string>

#include "engine/realtime/Types.h"

namespace engine::realtime {

class NetworkStream {
public:
    // A stream the owner writes.
    NetworkStream() = default;
    // A stream of a received packet, to read.
    explicit NetworkStream(Values received) : writing_(false), values_(std::move(received)) {}

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }

    void SendNext(Value value) { values_.push_back(std::move(value)); }
    void SendNext(float v) { values_.emplace_back(v); }
    void SendNext(std::int32_t v) { values_.emplace_back(v); }
    void SendNext(bool v) { values_.emplace_back(v); }
    void SendNext(const char* v) { values_.emplace_back(std::string(v)); }
    void SendNext(std::string v) { values_.emplace_back(std::move(v)); }
    void SendNext(const Vector3& v) { values_.emplace_back(ToWire(v)); }
    void SendNext(const Quaternion& v) { values_.emplace_back(ToWire(v)); }

    // The next value of a received packet; none once every value was read.
    Value ReceiveNext() { return next_ < values_.size() ? values_[next_++] : Value{}; }
    // The next value without taking it; none at the end.
    const Value* PeekNext() const { return next_ < values_.size() ? &values_[next_] : nullptr; }

    std::size_t Count() const { return values_.size(); }
    std::size_t remaining() const { return values_.size() - next_; }
    const Values& values() const { return values_; }

private:
    bool writing_ = true;
    Values values_;
    std::size_t next_ = 0;
};

}  // namespace engine::realtime
