// What the validator says about content nobody can meet (prefabs no listed scene uses, scene
// files no build list entry names) and about the look a scene's settings give it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/data/SceneData.h"
#include "platform/object/Scene.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::DataError;

// A content folder of the given files (path -> text) in a temporary directory.
class ContentFolder {
public:
    explicit ContentFolder(const std::map<std::string, std::string>& files) {
        // The process id keeps test processes running side by side apart, and the counter does so
        // for folders within one process. Anything left by an earlier process with the same id is
        // removed first.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("hivebreak-reach-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        for (const auto& [path, text] : files) {
            fs::create_directories((root / path).parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before anything reads it.
            std::ofstream(root / path) << text;
        }
    }
    ~ContentFolder() {
        std::error_code ec;
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program if it left a destructor.
        fs::remove_all(root, ec);
    }
    // A copy would share root, and the first of the two to be destroyed would delete the folder
    // under the other.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The files the validator names as unused or unreachable.
    std::map<std::string, std::string> Unreached() const {
        // Sorts errors by the wording of their messages and drops the rest, so a change to either
        // phrase in the validator must be made here too. Each file appears once, however many
        // errors it has.
        std::map<std::string, std::string> out;
        for (const DataError& e : engine::ValidateContent(root))
            if (e.message.find("no scene of the build list uses") != std::string::npos)
                out[e.file] = "prefab";
            else if (e.message.find("no entry of the build list") != std::string::npos)
                out[e.file] = "scene";
        return out;
    }

    fs::path root;
};

// The smallest prefab used here, for files where only the name matters.
const char* const Empty = R"({"root": {"name": "X"}})";

// A prefab whose single child is an instance of the named one, which makes a link from prefab to
// prefab.
std::string PrefabUsing(const std::string& reference) {
    return R"({"root": {"id": "r", "name": "X", "children": [{"id": "c", "prefab": ")" + reference +
           R"("}]}})";
}

class ContentReachTest : public ::testing::Test {
protected:
    // The quiet setting is global, so TearDown turns it off again for the tests that follow.
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_F(ContentReachTest, APrefabCountsAsUsedThroughInstancesReferencesOtherPrefabsAndAssets) {
    // The scene reaches Direct by an instance, Inner through sub/Nested, and Pooled through a
    // "prefab:" reference deep inside a component's list. Pooled leads on to the asset
    // weapons/Gun, and that to Shot. The last three prefabs have no path from the scene.
    ContentFolder content({
        {"scenes.json", R"({"scenes": [{"name": "Level", "file": "scenes/level.json"}]})"},
        {"scenes/level.json", R"({"objects": [
            {"id": "a", "prefab": "Direct"},
            {"id": "b", "prefab": "sub/Nested"},
            {"id": "p", "components": [{"type": "ObjectPooler", "fields": {"Pools": [
                {"Tag": "T", "Prefab": "prefab:Pooled", "Size": 1}]}}]}]})"},
        {"prefabs/Direct.json", Empty},
        {"prefabs/sub/Nested.json", PrefabUsing("Inner")},
        {"prefabs/Inner.json", Empty},
        {"prefabs/Pooled.json", R"({"root": {"name": "X", "components": [{"type":
            "WeaponObject", "fields": {"_data": "asset:weapons/Gun"}}]}})"},
        {"assets/weapons/Gun.json",
         R"({"type": "WeaponData", "fields": {"_projectile": "prefab:Shot"}})"},
        {"prefabs/Shot.json", Empty},
        {"prefabs/Forgotten.json", Empty},
        {"prefabs/OnlyForgottenUsesMe.json", Empty},
        {"prefabs/UsesForgotten.json", PrefabUsing("OnlyForgottenUsesMe")},
    });
    std::map<std::string, std::string> expected{
        {"prefabs/Forgotten.json", "prefab"},
        // A prefab used only by unused prefabs is as unused as they are.
        {"prefabs/OnlyForgottenUsesMe.json", "prefab"},
        {"prefabs/UsesForgotten.json", "prefab"},
    };
    // The whole maps are compared, so a used prefab reported by mistake fails the test as surely
    // as an unused one left out.
    EXPECT_EQ(content.Unreached(), expected);
}

TEST_F(ContentReachTest, ASceneFileNoEntryNamesIsReportedAndWhatOnlyItUsesIsUnused) {
    // Two entries name the same file, which is allowed and must add no report. The draft sits in a
    // subfolder, so the search for scene files has to go below the top folder.
    ContentFolder content({
        {"scenes.json", R"({"scenes": [{"name": "Level", "file": "scenes/level.json"},
                                       {"name": "Again", "file": "scenes/level.json"}]})"},
        {"scenes/level.json", R"({"objects": [{"id": "a", "prefab": "Used"}]})"},
        {"scenes/old/draft.json", R"({"objects": [{"id": "a", "prefab": "DraftOnly"}]})"},
        {"prefabs/Used.json", Empty},
        {"prefabs/DraftOnly.json", Empty},
    });
    std::map<std::string, std::string> expected{
        {"scenes/old/draft.json", "scene"},
        {"prefabs/DraftOnly.json", "prefab"},
    };
    EXPECT_EQ(content.Unreached(), expected);
}

TEST_F(ContentReachTest, ABrokenSceneStillCountsTheFileAndIsReportedOnlyForItsOwnFault) {
    // The scene text breaks off after its first object, so it cannot be parsed as a whole and its
    // use of the prefab cannot be relied on.
    ContentFolder content({
        {"scenes.json", R"({"scenes": [{"name": "Level", "file": "scenes/level.json"}]})"},
        {"scenes/level.json", R"({"objects": [{"id": "a", "prefab": "Used"}, )"},
        {"prefabs/Used.json", Empty},
    });
    std::vector<DataError> errors = engine::ValidateContent(content.root);
    ASSERT_FALSE(errors.empty());
    // A report that Used.json is unused would only be a result of the broken scene, so no error
    // may name any file but the scene.
    for (const DataError& e : errors) EXPECT_EQ(e.file, "scenes/level.json") << e.ToString();
}

// The look of a scene: sky, fog and light colours and the fog's range, each checked.
class SceneLookTest : public ContentReachTest {
protected:
    // The settings go in as raw JSON text, so a case can hold values of the wrong type.
    static std::string SceneWith(const std::string& settings) {
        return R"({"settings": )" + settings + R"(, "objects": []})";
    }
};

TEST_F(SceneLookTest, ColoursAndTheFogRangeAreReadFromTheSettings) {
    ContentFolder content({{"scenes/look.json", SceneWith(R"({"skyColor": "#ff8000",
        "fogColor": [0.1, 0.2, 0.3], "lightColor": [1, 1, 1, 1], "fogStart": 10,
        "fogEnd": 40, "agentRadius": 0.5})")}});
    auto scene = engine::LoadSceneFile(content.root / "scenes/look.json", "Look", 0);
    ASSERT_TRUE(scene->ColorSetting("skyColor"));
    EXPECT_FLOAT_EQ(scene->ColorSetting("skyColor")->r, 1.0f);
    // The hex pair 80 is 128, which gives 128 / 255, about 0.502.
    EXPECT_NEAR(scene->ColorSetting("skyColor")->g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(scene->ColorSetting("fogColor")->b, 0.3f);
    // Colours may be lists of three or four numbers: fogColor above has three and this one four.
    EXPECT_TRUE(scene->ColorSetting("lightColor"));
    EXPECT_FALSE(scene->ColorSetting("ambientColor")) << "left to the renderer";
    EXPECT_FLOAT_EQ(scene->Setting("fogEnd", 0), 40.0f);
    EXPECT_FLOAT_EQ(scene->Setting("agentRadius", 0), 0.5f);
}

TEST_F(SceneLookTest, BadLookSettingsAreRefusedNamingTheSetting) {
    struct Case {
        const char* settings;
        const char* field;
        const char* message;
    };
    // Field must match exactly and message only in part. The first case also holds skyColour, but
    // only the error for sunColor is looked for. A fogStart without a fogEnd is blamed on the
    // missing fogEnd, just as a range that runs backwards is.
    const Case cases[] = {
        {R"({"skyColour": 1, "sunColor": "#ffffff"})", "settings.sunColor",
         "unknown colour setting"},
        {R"({"fogColor": "grey"})", "settings.fogColor", "expected a colour"},
        {R"({"lightColor": [1.5, 0, 0]})", "settings.lightColor", "run from 0 to 1"},
        {R"({"ambientColor": 3})", "settings.ambientColor", "expected a colour"},
        {R"({"skyColor": "#12345"})", "settings.skyColor", "expected a colour"},
        {R"({"fogStart": 30, "fogEnd": 20})", "settings.fogEnd", "greater than fogStart"},
        {R"({"fogStart": 5})", "settings.fogEnd", "greater than fogStart"},
        {R"({"fogStart": -1, "fogEnd": 20})", "settings.fogStart", "must not be negative"},
        {R"({"fogEnd": "far"})", "settings.fogEnd", "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        ContentFolder content({{"scenes/look.json", SceneWith(c.settings)}});
        try {
            engine::LoadSceneFile(content.root / "scenes/look.json", "Look", 0);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "the scene loaded";
        } catch (const engine::DataLoadError& e) {
            bool named = false;
            // One settings block may give several errors, so it is enough that one of them has
            // both the field and the message.
            for (const DataError& d : e.errors)
                named |= d.field == c.field && d.message.find(c.message) != std::string::npos;
            EXPECT_TRUE(named) << e.errors.front().ToString();
        }
    }
}

}  // namespace
