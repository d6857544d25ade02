/*
 * Loads layer tables from JSON files and checks the names and collision pairs that result. A load
 * starts from the defaults and changes the one table that LayerTable::Get returns, so the fixture
 * restores the defaults after each test. Test files are written to a temporary folder, while the
 * shipped table is read from the source data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "TempDataDir.h"
#include "platform/object/Layers.h"

using namespace engine;

namespace {

class LayerTableTest : public ::testing::Test {
protected:
    void TearDown() override { LayerTable::Get().ResetToDefaults(); }
    std::filesystem::path Write(const std::string& text) {
        auto path = std::filesystem::path(_dir.Path()) / "layers.json";
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before a load reads it.
        std::ofstream(path) << text;
        return path;
    }
    hbtest::TempDataDir _dir;
};

TEST_F(LayerTableTest, TheShippedFileNamesTheGameLayersAndLetsIgnoreEntityPassThrough) {
    LoadLayerTable(std::filesystem::path(HB_SOURCE_DATA_DIR) / "layers.json");
    auto& t = LayerTable::Get();
    EXPECT_EQ(LayerMask::NameToLayer("Solid"), 7);
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreEntity"), 13);
    EXPECT_FALSE(t.Collides(8, 13));
    EXPECT_FALSE(t.Collides(13, 9));
    EXPECT_TRUE(t.Collides(13, 7));  // still stands on the floor
    EXPECT_TRUE(t.Collides(8, 9));
}

TEST_F(LayerTableTest, RenamesAndIgnoredPairsApplyOnTopOfTheDefaults) {
    LayerTable::Get().SetCollides(1, 2, false);  // left over from before: reset by the load
    // The pair uses a name given in the same file, so names must be applied before pairs are
    // looked up.
    LoadLayerTable(
        Write(R"({"layers": {"20": "Glass"}, "ignoreCollisions": [["Glass", "Solid"]]})"));
    auto& t = LayerTable::Get();
    EXPECT_EQ(t.Name(20), "Glass");
    EXPECT_EQ(t.Name(9), "Enemy");
    // Written as 20 and 7 but asked as 7 and 20: an ignored pair holds both ways.
    EXPECT_FALSE(t.Collides(7, 20));
    EXPECT_TRUE(t.Collides(1, 2));
    EXPECT_EQ(t.CollisionMask(20) & LayerMask::Bit(7), 0);
}

TEST_F(LayerTableTest, ABadFileIsRefusedNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"layers": {"32": "Far"}})", "\"32\""},
        {R"({"layers": {"x7": "Odd"}})", "\"x7\""},
        {R"({"layers": {"7": 3}})", "\"7\""},
        {R"({"ignoreCollisions": [["Ally", "Nobody"]]})", "\"Nobody\""},
        {R"({"ignoreCollisions": [["Ally"]]})", "entry 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto path = Write(c.text);
        // Caught by hand because the message is checked as well as the type; a load that succeeds
        // runs on to the failure line.
        try {
            LoadLayerTable(path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
        // The running table is untouched.
        EXPECT_TRUE(LayerTable::Get().Collides(8, 13));
        EXPECT_EQ(LayerTable::Get().Name(7), "Solid");
    }
    EXPECT_THROW(LoadLayerTable(_dir.Path() / "missing.json"), std::runtime_error);
}

}  // namespace
