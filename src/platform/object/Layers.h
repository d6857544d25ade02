#pragma once
// The project's layer table: 32 layers with names, read from data/layers.json at start-up
// (built-in defaults until then), and the collision matrix between them.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LayerCount = 32;

namespace LayerMask {
// The layer number of a name, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
// The name of a layer, empty for an unnamed one.
std::string LayerToName(int layer);
// A mask with the bits of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
inline constexpr int Bit(int layer) {
    return static_cast<int>(1u << layer);
}
}  // namespace LayerMask

class LayerTable {
public:
    static LayerTable& Get();

    void SetName(int layer, std::string name);
    const std::string& Name(int layer) const { return _names[layer]; }
    // Whether colliders on the two layers collide (symmetric); all pairs collide by default.
    bool Collides(int a, int b) const { return (_collides[a] >> b) & 1u; }
    void SetCollides(int a, int b, bool collide);
    // The mask of the layers that layer collides with.
    int CollisionMask(int layer) const { return static_cast<int>(_collides[layer]); }
    void ResetToDefaults();

private:
    LayerTable();
    std::string _names[LayerCount];
    unsigned _collides[LayerCount];
};

// Replaces the table with the defaults plus the file's names and ignored pairs:
//   {"layers": {"7": "Solid", ...}, "ignoreCollisions": [["Ally", "IgnoreEntity"], ...]}
// A missing or malformed file throws std::runtime_error naming the file and the entry; the
// table is left as it was.
void LoadLayerTable(const std::filesystem::path& path);
// What is wrong with a layer table file, without loading it; none when it is valid.
std::optional<std::string> LayerTableProblem(const std::filesystem::path& path);

}  // namespace engine
