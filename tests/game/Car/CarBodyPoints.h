#pragma once
// Stickers on a car's painted body for tests: a ray in the body's space finds the body and the
// texture coordinates there, from the mesh alone; stickers are made as the sticker editor saves them.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Car/CarCustomizationApplier.h"
#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

// Where a ray in the body's space meets the painted body, and the texture place there.
struct BodyPoint {
    engine::Vector3 point;
    engine::Vector2 uv;
};

// The painted body of a car.
struct CarBody {
    engine::Renderer* renderer = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    int paintSlot = 0;

    explicit CarBody(CarCustomizationApplier& applier) {
        renderer = applier.bodyMaterial.Renderer();
        mesh = renderer->GetComponent<engine::MeshFilter>()->sharedMesh();
        paintSlot = applier.bodyMaterial.MaterialIndexes().front();
    }

    // The nearest hit of the ray on the mesh; it must be on the painted slot.
    std::optional<BodyPoint> Cast(engine::Vector3 origin, engine::Vector3 direction) const {
        float best = std::numeric_limits<float>::max();
        int bestSlot = -1;
        BodyPoint out;
        const auto& v = mesh->vertices();
        const auto& uv = mesh->uv();
        for (int slot = 0; slot < mesh->subMeshCount(); ++slot) {
            const auto& t = mesh->GetTriangles(slot);
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const engine::Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
                const engine::Vector3 e1 = b - a, e2 = c - a, p = engine::Vector3::Cross(direction, e2);
                const float det = engine::Vector3::Dot(e1, p);
                if (std::abs(det) < 1e-9f) continue;
                const engine::Vector3 s = origin - a;
                const float u = engine::Vector3::Dot(s, p) / det;
                const engine::Vector3 q = engine::Vector3::Cross(s, e1);
                const float w = engine::Vector3::Dot(direction, q) / det;
                const float d = engine::Vector3::Dot(e2, q) / det;
                if (u < 0 || w < 0 || u + w > 1 || d <= 0 || d >= best) continue;
                best = d;
                bestSlot = slot;
                out.point = origin + direction * d;
                out.uv = uv[t[i]] * (1 - u - w) + uv[t[i + 1]] * u + uv[t[i + 2]] * w;
            }
        }
        if (bestSlot != paintSlot) return std::nullopt;
        return out;
    }
    // A place on the right (side 1) or left (-1) of the body, a quarter up, `along` (-1 rear .. 1
    // front) a third of the way from the middle to an end.
    BodyPoint Side(float side, float along = 0) const {
        const auto& bounds = mesh->bounds();
        const engine::Vector3 origin{side * 10, bounds.min().y + bounds.size.y * 0.25f,
                                     bounds.center.z + along * bounds.size.z / 3};
        auto hit = Cast(origin, {-side, 0, 0});
        if (!hit) throw std::runtime_error("no painted body at the side");
        return *hit;
    }
    // A sticker looking into the body at a side.
    static engine::Quaternion Facing(float side) { return engine::Quaternion::LookRotation({-side, 0, 0}); }
};

// A sticker of the catalogue row `id`, `size` metres square, in the body's space.
inline std::shared_ptr<SaveSystemDataArchitecture::CarSticker> MakeSticker(const std::string& id,
                                                                           engine::Vector3 position,
                                                                           engine::Quaternion rotation,
                                                                           float size, engine::Color color) {
    namespace save = SaveSystemDataArchitecture;
    auto s = std::make_shared<save::CarSticker>();
    s->SetId(id);
    s->SetPosition(std::make_shared<save::SerializableVector3>(position));
    s->SetRotation(std::make_shared<save::SerializableQuaternion>(rotation));
    s->SetScale(std::make_shared<save::SerializableVector3>(engine::Vector3{size, size, size}));
    s->SetColor(std::make_shared<save::SerializableColor>(color));
    return s;
}

// The same sticker with a text in a font of the catalogue.
inline std::shared_ptr<SaveSystemDataArchitecture::CarSticker> WithText(
    std::shared_ptr<SaveSystemDataArchitecture::CarSticker> sticker, const std::string& text,
    const std::string& fontId = "f0") {
    sticker->SetIsText(true);
    sticker->SetText(text);
    sticker->SetFontId(fontId);
    return sticker;
}
