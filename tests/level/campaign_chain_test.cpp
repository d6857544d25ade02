// The shipped campaign as its files lay it out: twelve levels chained through their
// successors in four areas of three, each area with both tasks, and every enemy kind met.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Content.h"
#include "platform/data/SceneData.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The index is the scene's position in scenes.json, and next is the index a finished level leads
// to, -1 when the scene file names none.
struct Level {
    int index = 0;
    std::string name;
    int next = -1;
    std::string task;
    int areaLevel = 0;
    std::set<std::string> prefabs;  // every prefab the file names
};

// Walks the whole JSON tree and gathers prefab names in both spellings a scene file can use. A
// string such as "prefab:Roach" is cut after its seven leading characters and gives "Roach", while
// the string under a "prefab" key is taken as it stands. A value that combined both spellings
// would be entered twice, once with the lead and once without.
void CollectPrefabs(const json& v, std::set<std::string>& out) {
    if (v.is_string() && v.get<std::string>().starts_with("prefab:"))
        out.insert(v.get<std::string>().substr(7));
    if (v.is_object())
        for (auto& [key, value] : v.items()) {
            if (key == "prefab" && value.is_string()) out.insert(value.get<std::string>());
            CollectPrefabs(value, out);
        }
    if (v.is_array())
        for (const json& e : v) CollectPrefabs(e, out);
}

// Returns the fields of the first component of the given type. Null means that no object carries
// such a component, while a component without fields gives a shared empty object, so callers can
// tell the two apart and still read defaults. The pointer leads into the scene, which must outlive
// it.
const json* FieldsOf(const json& scene, const std::string& type) {
    static const json None = json::object();
    for (const json& o : scene.at("objects"))
        if (auto components = o.find("components"); components != o.end())
            for (const json& c : *components)
                if (c.value("type", "") == type) {
                    auto fields = c.find("fields");
                    return fields != c.end() ? &*fields : &None;
                }
    return nullptr;
}

// Keyed by build index, with gaps for scenes that lack either manager, so an index here can be
// compared directly with a successor's index.
std::map<int, Level> ShippedLevels() {
    const fs::path root = HB_SOURCE_DATA_DIR;
    std::map<int, Level> levels;
    std::vector<engine::SceneEntry> list = engine::LoadBuildList(root / "scenes.json");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Both pointers taken below lead into this local document, so everything kept is copied
        // into the level before the next turn.
        json scene = json::parse(std::ifstream(root / list[i].file));
        const json* manager = FieldsOf(scene, "LevelManager");
        const json* info = FieldsOf(scene, "LevelInfoManager");
        if (!manager || !info) continue;
        Level& l = levels[static_cast<int>(i)];
        l.index = static_cast<int>(i);
        l.name = list[i].name;
        l.next = manager->value("_nextLevelIndex", -1);
        l.task = info->value("_levelTask", "ClearingArea");
        l.areaLevel = info->value("_areaLevel", 0);
        CollectPrefabs(scene, l.prefabs);
    }
    return levels;
}

// The levels in play order from the first, up to the first one met again.
std::vector<Level> Chain(const std::map<int, Level>& levels, int& loopsBackTo) {
    std::vector<Level> chain;
    std::set<int> seen;
    int at = 1;
    // Membership is tested first, so an index with no level ends the walk as well. Inserting fails
    // on a level already visited, which stops an endless loop: if the last level names index 4 and
    // 4 was visited, loopsBackTo becomes 4.
    while (levels.contains(at) && seen.insert(at).second) {
        chain.push_back(levels.at(at));
        at = levels.at(at).next;
    }
    loopsBackTo = at;
    return chain;
}

TEST(CampaignChain, TwelveLevelsInFourAreasOfThreeEachWithBothTasks) {
    int loopsBackTo = -1;
    std::vector<Level> chain = Chain(ShippedLevels(), loopsBackTo);
    // The checks below index the chain by fixed positions, so a wrong length has to stop the test
    // here.
    ASSERT_EQ(chain.size(), 12u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(chain[i].name);
        // The area level runs 1, 2, 3 and starts over: the fifth level has i = 4, and 4 % 3 + 1 =
        // 2.
        EXPECT_EQ(chain[i].areaLevel, static_cast<int>(i % 3) + 1);
    }
    for (std::size_t area = 0; area < 4; ++area) {
        std::set<std::string> tasks;
        // Area 1 covers positions 3 to 5. A set is compared, so it does not matter which task
        // comes up twice among the three.
        for (std::size_t i = area * 3; i < area * 3 + 3; ++i) tasks.insert(chain[i].task);
        EXPECT_EQ(tasks, (std::set<std::string>{"ClearingArea", "Running"})) << "area " << area + 1;
    }
    std::set<std::string> names;
    for (const Level& l : chain) names.insert(l.name);
    for (const char* outside : {"Demo", "PlayerTest"}) EXPECT_FALSE(names.contains(outside));
}

// The loop count grows when a level's successor lies earlier in the build list; along the
// chain that happens exactly once, at the last level, which leads to the first of area 2.
TEST(CampaignChain, OnlyTheLastLevelLeadsBackAndItLeadsToTheSecondArea) {
    int loopsBackTo = -1;
    std::vector<Level> chain = Chain(ShippedLevels(), loopsBackTo);
    ASSERT_EQ(chain.size(), 12u);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        EXPECT_LT(chain[i].index, chain[i + 1].index)
            << chain[i].name << " -> " << chain[i + 1].name << " would count as a loop";
    // Position 3 is the fourth level in play order, the first of the second area.
    EXPECT_EQ(loopsBackTo, chain[3].index) << "the last level leads to " << loopsBackTo;
    EXPECT_LT(loopsBackTo, chain.back().index);
}

TEST(CampaignChain, EveryEnemyKindAndBothAlliesPlayInTheCampaign) {
    int loopsBackTo = -1;
    std::vector<Level> chain = Chain(ShippedLevels(), loopsBackTo);
    std::set<std::string> used;
    // Both allies must be named in each level's file, while an enemy kind needs to turn up just
    // once somewhere along the chain.
    for (const Level& l : chain) {
        SCOPED_TRACE(l.name);
        EXPECT_TRUE(l.prefabs.contains("allies/MeleeAlly"));
        EXPECT_TRUE(l.prefabs.contains("allies/RangerAlly"));
        used.insert(l.prefabs.begin(), l.prefabs.end());
    }
    for (const char* kind :
         {"Cannibal", "DormantCannibal", "RisingCorpse", "Mom", "Cork", "HeadCrab", "Roach",
          "TeenRoach", "AlphaRoach", "SpawnedCannibal", "SpawnedRoach", "SpawnedTeenRoach",
          "SpawnedAlphaRoach", "TransformedCannibal", "Chest", "Tomb", "pickups/BonusMinigun"})
        EXPECT_TRUE(used.contains(kind)) << kind;
}

}  // namespace
