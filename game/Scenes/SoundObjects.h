#pragma once
#include "engine/core/Scene.h"

// The sound objects a scene carries: the effects manager, and the music objects.
void AddSoundEffects(engine::Scene& scene);
void AddMenuMusic(engine::Scene& scene);
void AddCityAmbience(engine::Scene& scene);
