/*
 * Switches a dashboard material's emission with the low beams. Awake swaps the chosen slot for a
 * private copy, and Update touches that copy only when the headlight state differs from the last
 * one applied.
 */
#include "Car/DashboardEmission.h"

#include <vector>

#include "Car/VehicleController.h"
#include "engine/core/GameObject.h"

std::shared_ptr<engine::Material> DashboardEmission::GetShadedMaterial() const {
    if (!meshRenderer || materialIndex < 0 || materialIndex >= meshRenderer->materialCount()) return nullptr;
    return meshRenderer->sharedMaterials()[static_cast<size_t>(materialIndex)];
}

bool DashboardEmission::GetEmission(const engine::Material& material) {
    return material.globalIlluminationFlags() != engine::MaterialGlobalIlluminationFlags::EmissiveIsBlack;
}

void DashboardEmission::Awake() {
    vehicleController = GetComponentInParent<VehicleController>();
    if (auto source = GetShadedMaterial()) {
        // Without a copy, the keyword and flags would change on every renderer that shares the
        // source material.
        material = std::make_shared<engine::Material>(*source, source->name() + kInstanceSuffix);
        std::vector<std::shared_ptr<engine::Material>> slots = meshRenderer->sharedMaterials();
        slots[static_cast<size_t>(materialIndex)] = material;
        meshRenderer->SetSharedMaterials(std::move(slots));
    }
    // Stores the opposite of the present state, so that the first Update sees a change and applies
    // it.
    oldOn = !(vehicleController && vehicleController->lowBeamHeadLightsOn);
}

void DashboardEmission::OnEnable() {
    // The lights may have changed while the component was disabled, so the next Update is forced
    // to apply the state again.
    oldOn = !(vehicleController && vehicleController->lowBeamHeadLightsOn);
}

void DashboardEmission::Update() {
    bool on = vehicleController && vehicleController->lowBeamHeadLightsOn;
    if (on == oldOn) return;
    oldOn = on;
    if (!material) return;
    if (on) {
        material->EnableKeyword(kEmissionKeyword);
        material->SetGlobalIlluminationFlags(engine::MaterialGlobalIlluminationFlags::BakedEmissive);
    } else {
        material->DisableKeyword(kEmissionKeyword);
        material->SetGlobalIlluminationFlags(engine::MaterialGlobalIlluminationFlags::EmissiveIsBlack);
    }
}
