// The campaign run as a process: from a fresh save through the menu, the shop and every level
// of the chain to the victory that wraps round; from a save at the chain's last level to the
// loop count growing; and the ways it stops short, each with its exit status and message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ShippedContent.h"
#include "TempDataDir.h"
#include "combat/WeaponData.h"
#include "level/LevelManager.h"
#include "menus/InventoryWeaponUI.h"
#include "menus/ShopUI.h"
#include "platform/object/World.h"
#include "platform/services/Preferences.h"

namespace {

using hbtest::ProgramResult;
using hbtest::RunProgram;
using nlohmann::json;

// Game seconds that bound a whole campaign in these tests: the shipped chain takes about 400.
constexpr const char* Bound = " --max-seconds 3000";

// Each shipped level's successor, as its level manager names it.
std::map<int, int> Successors() {
    // Declared before the inner block, so the data directory outlives the world that is built and
    // destroyed inside it.
    hbtest::TempDataDir data;
    std::map<int, int> next;
    {
        engine::World world;
        hbtest::LoadShippedContent(world);
        // Starts at 1, which leaves scene 0, the menu, out of the map.
        for (int i = 1; i < static_cast<int>(world.buildList().size()); ++i) {
            world.LoadSceneNow(i);
            // A scene without a level manager, such as the shop, gets no key. Lookups with at()
            // then throw for it instead of quietly yielding successor 0.
            if (auto* m = engine::FindObjectOfType<game::LevelManager>())
                next[i] = m->NextLevelIndex();
        }
        hbtest::UnloadShippedContent();
    }
    // The index is static and outlives the world, so it is put back to 0 before the calling test
    // goes on.
    game::LevelManager::CurrentLevelIndex = 0;
    return next;
}

// The level whose victory wraps round: the chain from level 1 up to its step backwards.
int LastOfTheChain(const std::map<int, int>& next) {
    // With successors 1 to 2, 2 to 3 and 3 to 1, the walk goes 1, 2, 3 and returns 3, because 1 is
    // less than 3. A successor that is not itself a key makes at() throw.
    int level = 1;
    // Without a step back the level can only rise or stay, so a level that names itself would hold
    // the walk for ever. Each key is needed at most once, which makes the map's size a sufficient
    // bound.
    for (std::size_t steps = 0; steps < next.size(); ++steps) {
        int after = next.at(level);
        if (after < level) return level;
        level = after;
    }
    ADD_FAILURE() << "the chain from level 1 never steps back";
    return level;
}

// Parses one JSON value per line and keeps the file's order. A file that cannot be opened gives no
// rows, which the callers' assertions catch; a malformed line throws and fails the test.
std::vector<json> Report(const std::filesystem::path& file) {
    std::vector<json> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) rows.push_back(json::parse(line));
    return rows;
}

// Drops the shop and summary rows but keeps the order, so neighbours in the result are consecutive
// attempts. Each row must have an "event" key, because reading a const object does not add a
// missing one.
std::vector<json> Attempts(const std::vector<json>& rows) {
    std::vector<json> out;
    for (const json& r : rows)
        if (r["event"] == "attempt") out.push_back(r);
    return out;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A missing file reads as an empty string, so a count over it is 0 and a search in it finds
// nothing.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CampaignProgram, AFreshSavePlaysTheMenuShopAndEveryLevelOfTheChainToTheLoop) {
    const auto dir = hbtest::FreshTempDir("campaign-fresh");
    const auto data = dir / "data";
    const auto report = dir / "report.jsonl";
    // Nothing is written to the data directory first, unlike in the tests below that seed a store;
    // this is what makes the save fresh.
    ProgramResult r = RunProgram("--headless --campaign --seed 1 --data-dir " + data.string() +
                                 " --campaign-report " + report.string() + Bound);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("campaign: Reached"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("loop 0 -> 1"), std::string::npos) << r.output;

    const std::vector<json> rows = Report(report);
    const std::vector<json> attempts = Attempts(rows);
    // Guards the front() and back() calls below. It also proves that the report has rows, since
    // attempts are picked from them.
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(Count(r.output, "\nlevel "), static_cast<int>(attempts.size()))
        << "one printed line per attempt";
    ASSERT_EQ(rows.back()["event"], "summary");
    EXPECT_EQ(rows.back()["end"], "Reached");

    // A fresh save starts at level 1 and every victory leads to its level's successor, until
    // the one that steps back.
    const std::map<int, int> next = Successors();
    EXPECT_EQ(attempts.front()["level"], 1);
    int victories = 0;
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const json& a = attempts[i];
        SCOPED_TRACE(a.dump());
        if (a["outcome"] != "Victory") {
            // Leaves the test before the next two lines could read past the end when the last
            // attempt is not a victory.
            ASSERT_LT(i + 1, attempts.size()) << "a defeat is retried";
            EXPECT_EQ(attempts[i + 1]["level"], a["level"]);
            EXPECT_EQ(attempts[i + 1]["attempt"], a["attempt"].get<int>() + 1);
            continue;
        }
        ++victories;
        // A lower bound only: with one ally lost, two or three stars both pass.
        EXPECT_GE(a["stars"].get<int>(), 3 - a["allies_lost"].get<int>());
        EXPECT_GT(a["health"].get<double>(), 0);
        const int after = next.at(a["level"].get<int>());
        if (i + 1 < attempts.size())
            EXPECT_EQ(attempts[i + 1]["level"], after);
        else
            EXPECT_LT(after, a["level"].get<int>()) << "the run ends at the wrapping victory";
    }
    EXPECT_EQ(attempts.back()["level"], LastOfTheChain(next));

    // Each session began at the menu and went through the shop's door before the start.
    EXPECT_EQ(Count(ReadAll(data / "analytics.jsonl"), "\"Shop_Visited\""), victories);
    // Opened after the process has exited, so it reads what the run left on disk. The stored 1
    // must agree with the printed "loop 0 -> 1".
    engine::Preferences store(data / "preferences.db");
    EXPECT_EQ(store.GetInt("ID00000004"), 1);
}

// Holds copies, so an entry stays valid after the world is gone. The weapon is kept as text
// because the report's "weapon" field is compared with it.
struct CarouselEntry {
    std::string weapon;
    int price;
};

// The shop's carousel as the shipped shop scene lays it out, in display order.
std::vector<CarouselEntry> Carousel() {
    hbtest::TempDataDir data;
    std::vector<CarouselEntry> out;
    {
        engine::World world;
        hbtest::LoadShippedContent(world);
        // The dereference relies on the build list having a scene named "Shop".
        world.LoadSceneNow(*world.BuildIndexOf("Shop"));
        world.Step(1.0f / 60.0f);
        // Without a shop the list stays empty and the caller's size check fails. Empty references
        // and entries without data are skipped.
        if (auto* shop = engine::FindObjectOfType<game::ShopUI>())
            for (const auto& ref : shop->Weapons())
                if (const game::InventoryWeaponUI* e = ref.get(); e && e->Data())
                    out.push_back({std::string(game::ToString(e->Weapon())), e->Data()->Price()});
        hbtest::UnloadShippedContent();
    }
    game::LevelManager::CurrentLevelIndex = 0;
    return out;
}

// Silver for every weapon but the dearest: the shop buys and equips the dearest one the silver
// covers (the first of equals), and the next level is played with it.
TEST(CampaignProgram, TheShopBuysAndEquipsTheDearestAffordableWeapon) {
    const std::vector<CarouselEntry> carousel = Carousel();
    ASSERT_GE(carousel.size(), 2u);
    int dearest = 0;
    for (const CarouselEntry& e : carousel) dearest = std::max(dearest, e.price);
    // The largest sum that cannot buy the dearest weapon yet covers every cheaper one. With prices
    // 0, 300, 900 and 900 the silver is 899 and the weapon wanted is the one at 300.
    const int silver = dearest - 1;
    // Points into the carousel vector, which is const and so cannot reallocate under it.
    const CarouselEntry* want = nullptr;
    for (const CarouselEntry& e : carousel)
        if (e.price <= silver && (!want || e.price > want->price)) want = &e;
    ASSERT_NE(want, nullptr);
    ASSERT_GT(want->price, 0) << "the shop has something to sell below its dearest weapon";

    const auto dir = hbtest::FreshTempDir("campaign-shop");
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    {
        // The store lives only in this block, so it is closed before the program opens the same
        // file.
        engine::Preferences store(data / "preferences.db");
        store.SetInt("Silver", silver);
        // Starting at the chain's last level lets a single victory end the campaign.
        store.SetInt("ID00000001", LastOfTheChain(Successors()));
    }
    const auto report = dir / "report.jsonl";
    ProgramResult r = RunProgram("--headless --campaign --seed 2 --data-dir " + data.string() +
                                 " --campaign-report " + report.string() + Bound);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<json> shop;
    for (const json& row : Report(report))
        if (row["event"] == "shop") shop.push_back(row);
    // Stops here on any other count, since both rows are indexed below; their order shows that
    // buying comes before equipping.
    ASSERT_EQ(shop.size(), 2u) << r.output;
    EXPECT_EQ(shop[0]["action"], "Bought");
    EXPECT_EQ(shop[0]["weapon"], want->weapon);
    EXPECT_EQ(shop[0]["silver_left"], silver - want->price);
    EXPECT_EQ(shop[1]["action"], "Equipped");
    EXPECT_EQ(shop[1]["weapon"], want->weapon);
    EXPECT_EQ(Attempts(Report(report)).front()["weapon"], want->weapon);
}

TEST(CampaignProgram, AVictoryAtTheLastLevelOfTheChainRaisesTheLoopCountAndEndsTheRun) {
    const auto dir = hbtest::FreshTempDir("campaign-last");
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    const int last = LastOfTheChain(Successors());
    {
        engine::Preferences store(data / "preferences.db");
        store.SetInt("ID00000001", last);
        // Starting from 2 tells an increment from a plain write of 1: the run must leave 3.
        store.SetInt("ID00000004", 2);
    }
    const auto report = dir / "report.jsonl";
    ProgramResult r = RunProgram("--headless --campaign --seed 3 --data-dir " + data.string() +
                                 " --campaign-report " + report.string() + Bound);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("loop 2 -> 3"), std::string::npos) << r.output;
    const std::vector<json> attempts = Attempts(Report(report));
    ASSERT_FALSE(attempts.empty());
    // Defeats may come first, but they must be retried at the same level.
    for (const json& a : attempts) EXPECT_EQ(a["level"], last) << a.dump();
    EXPECT_EQ(attempts.back()["outcome"], "Victory");
    engine::Preferences store(data / "preferences.db");
    EXPECT_EQ(store.GetInt("ID00000004"), 3);
}

TEST(CampaignProgram, RunsThatStopShortSayWhyAndExitNonZero) {
    const auto dir = hbtest::FreshTempDir("campaign-short");
    // The start scene's shop door names a scene the build list does not have: the menu never
    // leads on.
    const auto noShop = dir / "no-shop";
    // A full copy, so the shop door's name is the only difference from the shipped content.
    std::filesystem::copy(HB_SOURCE_DATA_DIR, noShop, std::filesystem::copy_options::recursive);
    {
        std::string start = ReadAll(noShop / "scenes" / "start.json");
        auto at = start.find("\"_shopSceneName\"");
        // Without this stop a missing key would carry npos through the searches below, and npos +
        // 1 wraps to 0, putting the text at the start of the file.
        ASSERT_NE(at, std::string::npos) << "the start scene names its shop scene";
        // Finds the colon after the key, then the value's opening quote, and inserts just behind
        // it. The old name stays as a suffix: "Shop" would become "NowhereShop".
        start.insert(start.find('"', start.find(':', at)) + 1, "Nowhere");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the program reads it.
        std::ofstream(noShop / "scenes" / "start.json") << start;
    }
    // The first level is one no player survives: four cannibals round a player with one point
    // of health.
    const auto deadly = dir / "deadly";
    std::filesystem::copy(HB_SOURCE_DATA_DIR, deadly, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(HB_TEST_DATA_DIR) / "bot" / "surrounded.json",
                               deadly / "scenes" / "surrounded.json");
    // The order sets the indices: Surrounded comes second and is therefore the level 1 named in
    // the expected message.
    std::ofstream(deadly / "scenes.json")
        << R"({"scenes": [{"name": "Start", "file": "scenes/start.json"},)"
        << R"({"name": "Surrounded", "file": "scenes/surrounded.json"},)"
        << R"({"name": "Shop", "file": "scenes/shop.json"},)"
        << R"({"name": "Inventory", "file": "scenes/inventory.json"}]})";
    // The status also names the case's data directory, so two cases with the same status would
    // share a save.
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    for (const Case& c : {
             Case{"--max-seconds 20", 4, "used up its 20 game seconds"},
             Case{"--content " + noShop.string(), 5, "scene 0 'Start' did not lead on"},
             Case{"--content " + deadly.string(), 3, "level 1 'Surrounded' was lost 10 times"},
         }) {
        SCOPED_TRACE(c.args);
        // The shared bound is left out, because the first case passes its own --max-seconds.
        ProgramResult r =
            RunProgram("--headless --campaign --seed 1 --data-dir " +
                       (dir / ("data" + std::to_string(c.status))).string() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find("hivebreak: the campaign stopped: "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("campaign: Reached"), std::string::npos) << r.output;
        if (c.status == 3) {
            // Every defeat was retried and counted.
            for (int attempt = 1; attempt <= 10; ++attempt)
                EXPECT_NE(r.output.find("level 1 'Surrounded' area level 1 attempt " +
                                        std::to_string(attempt) + ": Defeat"),
                          std::string::npos)
                    << attempt << "\n"
                    << r.output;
        }
    }
}

TEST(CampaignProgram, UsageErrorsExitTwo) {
    const auto data = hbtest::FreshTempDir("campaign-usage").string();
    // The numeric options are tried below and above their ranges. The nan case matters because it
    // compares false with both limits, so a check for too small or too large alone would let it
    // through.
    for (std::string args :
         {"--campaign", "--headless --campaign --autoplay", "--headless --campaign --scene 1",
          "--headless --campaign-report r.jsonl", "--headless --campaign --campaign-report ''",
          "--headless --autoplay --bot-drag-precision 1.5",
          "--headless --autoplay --bot-drag-precision -0.1",
          "--headless --autoplay --bot-reaction-delay -1",
          "--headless --autoplay --bot-reaction-delay 9",
          "--headless --autoplay --bot-reaction-delay nan"}) {
        ProgramResult r = RunProgram(args + " --data-dir " + data);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        // No result line may appear, so the arguments must be refused before a campaign reports an
        // end.
        EXPECT_EQ(r.output.find("\ncampaign: "), std::string::npos) << args << "\n" << r.output;
    }
}

}  // namespace
