#pragma once
// Layer numbers and names the gameplay relies on; the project's layer table must match them.
#include <string_view>

namespace game::GameConstants {

inline constexpr int SolidLayerIndex = 7;
inline constexpr int AllyLayerIndex = 8;
inline constexpr int EnemyLayerIndex = 9;
inline constexpr int PuppetLayerIndex = 12;
inline constexpr int IgnoreEntityLayerIndex = 13;

inline constexpr std::string_view SolidLayerName = "Solid";
inline constexpr std::string_view AllyLayerName = "Ally";
inline constexpr std::string_view EnemyLayerName = "Enemy";
inline constexpr std::string_view PuppetLayerName = "Puppet";
inline constexpr std::string_view IgnoreEntityLayerName = "IgnoreEntity";
inline constexpr std::string_view DestroyableLayerName = "Destroyable";

// Masks are looked up from the names on every read, so they always agree with the layer table.
int AllyMask();
int EnemyMask();
int DestroyableMask();

}  // namespace game::GameConstants
