#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class VehicleController;

// A dashboard material that glows while the car's low beams are on.
class DashboardEmission : public engine::Component {
public:
    static constexpr const char* kEmissionKeyword = "_EMISSION";
    static constexpr const char* kInstanceSuffix = "[[ INSTANCE ]]";

    // Authored: the dashboard's renderer and material slot.
    engine::Ref<engine::Renderer> meshRenderer;
    int materialIndex = 0;
    // The slot's own copy.
    std::shared_ptr<engine::Material> material;
    engine::Ref<VehicleController> vehicleController;
    // The headlight state applied last.
    bool oldOn = false;

    // The slot's current material; none without a renderer or slot.
    std::shared_ptr<engine::Material> GetShadedMaterial() const;
    // Whether the material's emission reaches the scene.
    static bool GetEmission(const engine::Material& material);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
