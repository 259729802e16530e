#pragma once
// Carries a bare JSON array through the object-only JSON form {"i":[...]}.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Json.h"

class JsonArrayHelper {
public:
    template <typename T>
    struct Wrapper {
        std::vector<T> i;

        friend void to_json(engine::Json& j, const Wrapper& w) {
            j = engine::Json::object();
            j["i"] = w.i;
        }
        // A missing "i" reads as an empty list.
        friend void from_json(const engine::Json& j, Wrapper& w) {
            if (!j.is_object()) throw std::invalid_argument("JsonArrayHelper.Wrapper: not a JSON object");
            w.i.clear();
            if (auto it = j.find("i"); it != j.end()) it->get_to(w.i);
        }
    };

    // The list read from a JSON array or from the wrapped object {"i":[...]}; throws for an empty
    // or unreadable text.
    template <typename T>
    static std::vector<T> FromJson(std::string json) {
        if (json.empty()) throw std::invalid_argument("JsonArrayHelper.FromJson: empty text");
        if (json.front() == '[') json = "{\"i\":" + json + "}";
        return engine::Json::parse(json).get<Wrapper<T>>().i;
    }

    // The wrapped object's JSON text, not a bare array.
    template <typename T>
    static std::string ToJson(const std::vector<T>& array) {
        return engine::Json(Wrapper<T>{array}).dump();
    }
};
