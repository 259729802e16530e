/*
 * Hands the decal to the shared paint manager, which draws it.
 */
#include "engine/kits/DecalPainter.h"

#include "engine/kits/PaintManager.h"

namespace engine::kits {

void DecalPainter::PaintNearby() {
    PaintManager::Get().QueueDecal(*this);
}

}  // namespace engine::kits
