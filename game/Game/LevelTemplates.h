#pragma once
// The parking and drift level templates ("ParkingLevels/Level_1", "DriftLevels/Drift_Level_1"):
// one per data asset of those folders, built from its model and wired to its level component; the
// event levels with them.
namespace LevelTemplates {

// Registers every level whose data asset exists (levels counted from 1 without a gap); each is
// read at its first copy and shared by the later ones.
void Register();

}  // namespace LevelTemplates
