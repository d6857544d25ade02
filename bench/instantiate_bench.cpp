/*
 * Times the copying of a 50-object prefab and the loading of a scene that holds 20 of them. The
 * prefab and scene are JSON files written to a temporary content folder, which lives as long as
 * the BenchContent object of each benchmark. Their parts refer to each other by id, so both paths
 * have to resolve references between objects and not just copy plain values. Only the copy and
 * destroy cycle, or the scene read, lies in the timed loop.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/Content.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/data/SceneData.h"
#include "platform/object/Instantiate.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A part of an enemy-sized prefab: a few tuning values, a reference to the root and one to a
// sibling part, and a designer event, so copies exercise the remapping.
class BenchPart : public Component {
    HB_REFLECT(BenchPart, Component)
public:
    void Hit() { ++_hits; }

private:
    float _speed = 1;
    int _hits = 0;
    Vector3 _offset{0, 0, 0};
    Ref<GameObject> _root;
    Ref<BenchPart> _neighbour;
    SceneEvent _onHit;
};
HB_REGISTER(BenchPart)
void BenchPart::Reflect(Reflector<BenchPart>& r) {
    r.Field(HB_FIELD(_speed));
    r.Field(HB_FIELD(_hits));
    r.Field(HB_FIELD(_offset));
    r.Field(HB_FIELD(_root));
    r.Field(HB_FIELD(_neighbour));
    r.Field(HB_FIELD(_onHit));
    r.Method(HB_METHOD(Hit));
}

// Builds the JSON of one part. The children text must already be a comma-separated list of parts,
// or empty for a leaf; ids are pasted in unescaped.
std::string Part(const std::string& id, const std::string& neighbour, const std::string& children) {
    return R"({"id": ")" + id + R"(", "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "BenchPart", "fields": {"_speed": 2, "_offset": [1, 2, 3], "_root": "@root",
         "_neighbour": "@)" +
           neighbour + R"(", "_onHit": [{"target": "@root", "method": "Hit"}]}}],
        "children": [)" +
           children + "]}";
}

// A root with 7 limbs of 6 parts each plus 1: 50 objects.
class BenchContent {
public:
    // The process id in the folder name keeps benchmarks running at the same time out of each
    // other's files.
    BenchContent()
        : root(fs::temp_directory_path() /
               ("hivebreak-bench-content-" + std::to_string(getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "prefabs");
        fs::create_directories(root / "scenes");
        std::string limbs;
        for (int l = 0; l < 7; ++l) {
            std::string parts;
            for (int p = 0; p < 6; ++p) {
                std::string id = "l" + std::to_string(l) + "p" + std::to_string(p);
                // Neighbours form a ring within a limb: l0p0 refers to l0p1, and l0p5 back to
                // l0p0.
                std::string next = "l" + std::to_string(l) + "p" + std::to_string((p + 1) % 6);
                parts += (p ? ", " : "") + Part(id, next, "");
            }
            limbs += (l ? ", " : "") + Part("l" + std::to_string(l), "root", parts);
        }
        std::ofstream(root / "prefabs/BenchEnemy.json")
            << R"({"name": "BenchEnemy", "root": )" + Part("root", "l0", limbs) + "}";
        std::string objects;
        for (int i = 0; i < 20; ++i)
            objects += std::string(i ? ", " : "") + R"({"id": "e)" + std::to_string(i) +
                       R"(", "prefab": "BenchEnemy", "transform": {"position": [)" +
                       std::to_string(i) + R"(, 0, 0]}})";
        std::ofstream(root / "scenes/level.json") << R"({"objects": [)" + objects + "]}";
        SetContentRoot(root);
        // Drops what was cached under the previous content root, so that the new files are read.
        ClearDataCaches();
    }
    ~BenchContent() {
        ClearDataCaches();
        SetContentRoot({});
        fs::remove_all(root);
    }
    fs::path root;
};

// Instantiate and destroy one 50-object prefab in a live scene.
void BM_InstantiateFiftyObjectPrefab(benchmark::State& state) {
    Log::SetQuiet(true);
    // Declared before the world, so it is destroyed after it: the caches and files outlast the
    // objects made from them.
    BenchContent content;
    World world;
    const GameObject* prefab = LoadPrefab("BenchEnemy");
    for (auto _ : state) {
        GameObject* copy = Instantiate(*prefab, Vector3(1, 0, 2), IdentityRotation());
        benchmark::DoNotOptimize(copy);
        Destroy(copy);
        // Destroy leaves the removal to this queue; running it in every iteration times the
        // removal too and keeps copies from piling up.
        world.scene().ProcessDestroyQueue();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateFiftyObjectPrefab);

// Reading a scene of 20 such instances (1000 objects) from its file, the prefab cached.
void BM_LoadSceneOfTwentyInstances(benchmark::State& state) {
    Log::SetQuiet(true);
    BenchContent content;
    // Loaded after the content is set up, since its constructor clears the caches. This keeps the
    // first prefab read out of the timed loop.
    LoadPrefab("BenchEnemy");
    for (auto _ : state) {
        auto scene = LoadSceneFile(content.root / "scenes/level.json", "Level", 1);
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_LoadSceneOfTwentyInstances)->Unit(benchmark::kMillisecond);

}  // namespace
