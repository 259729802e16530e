/*
 * Builds its objects in whichever scene is active at the call, so a test needs a scene, such as a
 * TestWorld's, before it uses a builder. Each builder returns a reference to what the scene now
 * holds, and the test goes on configuring it. ContactLog sits on an object and turns each contact
 * callback into one entry in order of arrival, which a test then counts or looks up by callback
 * name. Near compares vectors by distance and prints both on failure.
 */
#pragma once
// Small builders and a contact recorder shared by the physics tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace physics_test {

using namespace engine;

// Writes every contact callback its object receives.
struct ContactLog : Component {
    // Names and tags are copied into strings, so an entry stays readable after the other object is
    // destroyed.
    struct Entry {
        std::string what;   // "CollisionEnter", "TriggerExit", ...
        std::string other;  // the other collider's object
        std::string tag;    // the other object's tag (its body's object when it has a body)
        Vector3 relativeVelocity;
        // Stays 0 for triggers, which carry no contact points.
        int contacts = 0;
        Vector3 normal;  // of the first contact
    };
    std::vector<Entry> entries;

    // An empty `other` counts the callback whichever object it came from.
    int Count(const std::string& what, const std::string& other = "") const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.what == what && (other.empty() || e.other == other);
        }));
    }
    // The pointer goes into the vector, so the next recorded callback may invalidate it.
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }
    void Collision(const std::string& what, const engine::Collision& c) {
        // The first contact is read only when there is one; a callback without contacts stores a
        // zero normal.
        entries.push_back({what, c.collider->name(), c.gameObject().tag(), c.relativeVelocity,
                           c.contactCount(), c.contactCount() > 0 ? c.GetContact(0).normal : Vector3{}});
    }
    void Trigger(const std::string& what, Collider& other) {
        entries.push_back({what, other.name(), other.gameObject().tag(), {}, 0, {}});
    }
    void OnCollisionEnter(const engine::Collision& c) override { Collision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Collision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Collision("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Trigger("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Trigger("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Trigger("TriggerExit", other); }
};

inline GameObject& MakeObject(const std::string& name, Vector3 position, int layer = 0) {
    auto& go = SceneManager::GetActiveScene().CreateObject(name);
    go.SetLayer(layer);
    // Placed before the caller adds a collider, so the collider starts out here and needs no sync
    // to be found.
    go.transform().SetPosition(position);
    return go;
}

// A static box.
inline BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    auto& box = MakeObject(name, position, layer).AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

// A dynamic body with one box collider.
inline Rigidbody& BoxBody(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                          int layer = 0) {
    auto& go = MakeObject(name, position, layer);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go.AddComponent<Rigidbody>();
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance) {
    // A NaN coordinate makes the distance NaN, which fails this comparison, so it reports a
    // failure.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace physics_test
