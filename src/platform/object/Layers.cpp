/*
 * Holds the shared table of layer names and collision bits and fills it from a JSON file.
 * ParseLayerTable checks the whole file and collects the result aside; only then does
 * LoadLayerTable reset the shared table and apply names and ignored pairs. LayerTableProblem runs
 * the same parse but keeps only its error message. The LayerMask lookups read the shared table at
 * the moment of the call, so numbers and masks obtained before a load do not follow it.
 */
#include "platform/object/Layers.h"
#include "platform/debug/Assert.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

LayerTable& LayerTable::Get() {
    static LayerTable table;
    return table;
}

LayerTable::LayerTable() {
    ResetToDefaults();
}

void LayerTable::ResetToDefaults() {
    for (int i = 0; i < LayerCount; ++i) {
        _names[i].clear();
        // All 32 bits set: the layer collides with every layer, itself included.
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
    HB_ASSERT(layer >= 0 && layer < LayerCount, "layer numbers run from 0 to 31");
    _names[layer] = std::move(name);
}

// Both rows change together to keep the matrix symmetric: SetCollides(8, 13, false) clears bit 13
// in row 8 and bit 8 in row 13.
void LayerTable::SetCollides(int a, int b, bool collide) {
    HB_ASSERT(a >= 0 && a < LayerCount && b >= 0 && b < LayerCount,
              "layer numbers run from 0 to 31");
    if (collide) {
        _collides[a] |= 1u << b;
        _collides[b] |= 1u << a;
    } else {
        _collides[a] &= ~(1u << b);
        _collides[b] &= ~(1u << a);
    }
}

namespace {

// A layer table read aside, so that a bad file leaves the running table untouched.
struct ParsedLayers {
    std::string names[LayerCount];
    std::vector<std::pair<int, int>> ignored;
};

// Throws std::runtime_error with the first problem, without the file name.
ParsedLayers ParseLayerTable(const std::filesystem::path& path) {
    auto fail = [](const std::string& what) { throw std::runtime_error(what); };
    std::ifstream in(path);
    if (!in) fail("cannot be opened");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // The JSON library's exceptions are not runtime_errors, so they are turned into one, the
        // type both callers catch.
        fail(std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) fail("the top level must be an object");

    ParsedLayers out;
    {
        // The defaults come from a copy of the shared table, and only that copy is reset. Layers
        // the file doesn't mention keep these names.
        LayerTable defaults = LayerTable::Get();
        defaults.ResetToDefaults();
        for (int i = 0; i < LayerCount; ++i) out.names[i] = defaults.Name(i);
    }
    if (doc.contains("layers")) {
        const auto& layers = doc["layers"];
        if (!layers.is_object()) fail("\"layers\" must be an object of layer number to name");
        for (auto& [key, value] : layers.items()) {
            int layer = -1;
            std::size_t used = 0;
            try {
                // stoi stops at the first character that is no digit: "7a" gives 7 with used 1,
                // and the length check below rejects it. An empty key throws and passes the length
                // check with 0, but layer is still -1.
                layer = std::stoi(key, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            std::string shown = key.size() > 24 ? key.substr(0, 21) + "..." : key;
            if (used != key.size() || layer < 0 || layer >= LayerCount)
                fail("layers entry \"" + shown + "\": the key must be a layer number from 0 to 31");
            if (!value.is_string())
                fail("layers entry \"" + shown + "\": the name must be a string");
            out.names[layer] = value.get<std::string>();
        }
    }
    // Looks names up among the defaults merged with the file's names, so "layers" must be read
    // first and a renamed layer is known by its new name only. The lowest number wins if two share
    // a name.
    auto layerOf = [&](const nlohmann::json& v, std::size_t entry) {
        std::string where = "ignoreCollisions entry " + std::to_string(entry);
        if (!v.is_string()) fail(where + ": layer names must be strings");
        const std::string n = v.get<std::string>();
        for (int i = 0; i < LayerCount; ++i)
            if (!n.empty() && out.names[i] == n) return i;
        fail(where + ": no layer is named \"" + (n.size() > 24 ? n.substr(0, 21) + "..." : n) +
             "\"");
        // Not reached, because fail throws; the lambda still needs a return on this path.
        return -1;
    };
    if (doc.contains("ignoreCollisions")) {
        const auto& pairs = doc["ignoreCollisions"];
        if (!pairs.is_array()) fail("\"ignoreCollisions\" must be an array of name pairs");
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto& p = pairs[i];
            if (!p.is_array() || p.size() != 2)
                fail("ignoreCollisions entry " + std::to_string(i) +
                     ": must be a pair of layer names");
            out.ignored.emplace_back(layerOf(p[0], i), layerOf(p[1], i));
        }
    }
    return out;
}

}  // namespace

void LoadLayerTable(const std::filesystem::path& path) {
    ParsedLayers parsed;
    try {
        parsed = ParseLayerTable(path);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
    LayerTable& table = LayerTable::Get();
    // The reset also restores all collisions, so pairs ignored by an earlier load do not linger.
    table.ResetToDefaults();
    for (int i = 0; i < LayerCount; ++i) table.SetName(i, parsed.names[i]);
    for (auto [a, b] : parsed.ignored) table.SetCollides(a, b, false);
}

std::optional<std::string> LayerTableProblem(const std::filesystem::path& path) {
    try {
        // The result is dropped; what matters is whether the parse throws. The message carries no
        // path, unlike that of LoadLayerTable.
        ParseLayerTable(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return std::nullopt;
}

namespace LayerMask {

int NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer, number 3 with the defaults.
    if (name.empty()) return -1;
    const auto& t = LayerTable::Get();
    for (int i = 0; i < LayerCount; ++i)
        if (t.Name(i) == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return LayerTable::Get().Name(layer);
}

// With the default names, "Ally" and "Enemy" give bits 8 and 9, 256 + 512 = 768. Layer 31 sets the
// sign bit, so such a mask is negative as an int.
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
