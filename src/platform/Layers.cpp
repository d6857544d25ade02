/*
 * Holds one table of layer names and of which layers collide, and turns names into layer numbers
 * and bit masks. The LayerMask functions read that shared table at each call, so a renamed layer
 * changes their later answers but not masks already built.
 */
#include "platform/Layers.h"

#include <cassert>

namespace engine {

LayerTable& LayerTable::Get() {
    static LayerTable table;
    return table;
}

LayerTable::LayerTable() { ResetToDefaults(); }

// Every pair of layers collides after a reset. Slots without a default name, such as 3 and 6, stay
// empty.
void LayerTable::ResetToDefaults() {
    for (int i = 0; i < kLayerCount; ++i) {
        _names[i].clear();
        _collides[i] = ~0u;
    }
    // The layers the engine and the game rely on; data/layers.json may rename or add others.
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
    _names[7] = "Solid";
    _names[8] = "Ally";
    _names[9] = "Enemy";
    _names[10] = "Destroyable";
    _names[12] = "Puppet";
    _names[13] = "IgnoreEntity";
}

void LayerTable::SetName(int layer, std::string name) {
    assert(layer >= 0 && layer < kLayerCount && "layer numbers run from 0 to 31");
    _names[layer] = std::move(name);
}

// Sets or clears both halves of the pair, so the table stays symmetric whichever layer is asked
// first.
void LayerTable::SetCollides(int a, int b, bool collide) {
    assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "layer numbers run from 0 to 31");
    if (collide) {
        _collides[a] |= 1u << b;
        _collides[b] |= 1u << a;
    } else {
        _collides[a] &= ~(1u << b);
        _collides[b] &= ~(1u << a);
    }
}

namespace LayerMask {

int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& t = LayerTable::Get();
    for (int i = 0; i < kLayerCount; ++i)
        if (t.Name(i) == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerTable::Get().Name(layer);
}

// With the default names, Solid (7) and Enemy (9) give 128 + 512 = 640. Unknown names add no bit.
int GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

}  // namespace LayerMask
}  // namespace engine
