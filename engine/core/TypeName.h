#pragma once
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangleTypeName(const char* mangled);

// The readable name of a type as written in code ("GarageScreen", "GameModeManager::GameMode").
template <typename T>
std::string TypeName() {
    return DemangleTypeName(typeid(T).name());
}
inline std::string TypeNameOf(const std::type_info& info) {
    return DemangleTypeName(info.name());
}

}  // namespace engine
