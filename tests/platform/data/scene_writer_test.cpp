// Edits written back into a scene file land in the loader's format, only where they were made,
// and leave the rest of the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "TempDataDir.h"
#include "platform/data/Content.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneData.h"
#include "platform/data/SceneWriter.h"
#include "platform/graphics/Renderer.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace {

using engine::GameObject;
using Json = nlohmann::ordered_json;

// Serves both as the file on disk and as the expected result for untouched parts. It holds one
// object for each situation: a plain one with a child, a prefab instance, and one without an id.
// "wall" has no name, so it is found under its id. The "// note" key is no field; loading lets it
// pass and writing must keep it.
constexpr const char* SceneText = R"({
  "name": "Tuned",
  "objects": [
    {"id": "wall", "layer": "Solid", "transform": {"position": [1, 0, 2]},
     "components": [
       {"type": "BoxCollider", "fields": {"size": [4, 2, 1]}},
       {"type": "PrimitiveRenderer", "fields": {"// note": "kept", "size": [4, 2, 1]}}],
     "children": [{"name": "Lamp", "components": [{"type": "PrimitiveRenderer"}]}]},
    {"id": "crate", "prefab": "Crate", "transform": {"position": [5, 0, 5]}},
    {"name": "Nameless"}
  ]
})";

// The template behind "crate". Its child "Lid" appears only here and not in the scene file, so
// edits to it need an override.
constexpr const char* CratePrefab = R"({"name": "Crate", "root": {
  "name": "Crate", "components": [{"type": "BoxCollider"}],
  "children": [{"name": "Lid", "components": [{"type": "PrimitiveRenderer"}]}]}})";

// Accepts the edits listed as (object name, what).
struct Edits {
    std::set<std::pair<std::string, std::string>> made;
    // The filter keeps a pointer to this object, so the Edits must outlive it. A temporary is
    // enough for a single call, as it lives to the end of the full expression.
    engine::EditFilter Filter() const {
        return [this](const engine::Object& owner, std::string_view what) {
            std::string name;
            // The owner can be an object or one of its components; both are looked up by the
            // object's name. An entry therefore does not tell components apart: ("wall", "size")
            // accepts the size of the collider and of the renderer.
            if (auto* go = dynamic_cast<const GameObject*>(&owner)) name = go->name();
            if (auto* c = dynamic_cast<const engine::Component*>(&owner))
                name = c->gameObject().name();
            return made.count({name, std::string(what)}) > 0;
        };
    }
};

class SceneWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = data.Path() / "content";
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        std::ofstream(root / "scenes" / "tuned.json") << SceneText;
        std::ofstream(root / "prefabs" / "Crate.json") << CratePrefab;
        // Must come after the files are written and before the load, which looks for the crate
        // prefab under this root.
        engine::SetContentRoot(root);
        scene = engine::LoadSceneFile(File(), "Tuned", 1);
    }
    void TearDown() override {
        engine::ClearDataCaches();
        engine::SetContentRoot({});
    }
    std::filesystem::path File() const { return root / "scenes" / "tuned.json"; }
    // Parses the file anew on each call, so checks see what is on disk and not the state in
    // memory.
    Json Read() const { return Json::parse(std::ifstream(File())); }
    // Dereferences without a check, so the name must exist in the loaded scene.
    GameObject& Object(std::string_view name) { return *scene->FindObjectByName(name); }

    hbtest::TempDataDir data;
    std::filesystem::path root;
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(SceneWriterTest, OnlyTheEditedFieldsAreWrittenAndTheRestOfTheFileStays) {
    GameObject& wall = Object("wall");
    wall.GetComponent<engine::BoxCollider>()->size = {6, 2, 0.1f};
    wall.transform().SetLocalPosition({1.5f, 0, 2});
    wall.GetComponent<engine::PrimitiveRenderer>()->color = {1, 0, 0, 1};  // not an edit
    Edits edits{{{"wall", "size"}, {"wall", "transform"}}};

    auto notes = engine::WriteBackObject(wall, File(), edits.Filter());

    EXPECT_TRUE(notes.empty());
    Json doc = Read();
    const Json& entry = doc["objects"][0];
    // As a double, 0.1f is 0.10000000149. The exact match with 0.1 means floats are written as
    // short decimals.
    EXPECT_EQ(entry["components"][0]["fields"]["size"], Json::parse("[6, 2, 0.1]"));
    EXPECT_EQ(entry["transform"]["position"], Json::parse("[1.5, 0, 2]"));
    // The colour did change in memory, but the filter did not accept it, so the file must not gain
    // the field.
    EXPECT_FALSE(entry["components"][1]["fields"].contains("color"));
    EXPECT_EQ(entry["components"][1]["fields"]["// note"], "kept");
    EXPECT_EQ(doc["objects"][1], Json::parse(SceneText)["objects"][1]);
    // The loader reads back what was written.
    auto again = engine::LoadSceneFile(File(), "Tuned", 1);
    EXPECT_EQ(again->FindObjectByName("wall")->GetComponent<engine::BoxCollider>()->size,
              engine::Vector3(6, 2, 0.1f));
}

TEST_F(SceneWriterTest, AChildOfAPlainObjectIsWrittenInItsOwnEntry) {
    GameObject& lamp = Object("Lamp");
    lamp.GetComponent<engine::PrimitiveRenderer>()->radius = 0.25f;
    Edits edits{{{"Lamp", "radius"}}};

    // Called with the top-level object although the edit is in its child: the writer walks down
    // from there.
    engine::WriteBackObject(Object("wall"), File(), edits.Filter());

    EXPECT_EQ(Read()["objects"][0]["children"][0]["components"][0]["fields"]["radius"], 0.25);
}

TEST_F(SceneWriterTest, APrefabInstanceGetsOverridesAndNotesWhatItCannotHold) {
    GameObject& crate = Object("Crate");
    crate.GetComponent<engine::BoxCollider>()->isTrigger = true;
    crate.SetLayer(7);
    GameObject& lid = Object("Lid");
    lid.GetComponent<engine::PrimitiveRenderer>()->height = 0.5f;
    lid.transform().SetLocalPosition({0, 1, 0});
    Edits edits{
        {{"Crate", "isTrigger"}, {"Crate", "layer"}, {"Lid", "height"}, {"Lid", "transform"}}};

    auto notes = engine::WriteBackObject(crate, File(), edits.Filter());

    Json doc = Read();
    const Json& overrides = doc["objects"][1]["overrides"];
    EXPECT_EQ(overrides["components"]["BoxCollider"]["isTrigger"], true);
    // The layer was set as the number 7 but is written by its name, as in hand-written files.
    EXPECT_EQ(overrides["layer"], "Solid");
    EXPECT_EQ(overrides["children"]["Lid"]["components"]["PrimitiveRenderer"]["height"], 0.5);
    // An override for a child has no place for a transform, so that edit comes back as a note
    // while the other three are still written.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("transform of \"Lid\""), std::string::npos) << notes[0];
    auto again = engine::LoadSceneFile(File(), "Tuned", 1);
    EXPECT_TRUE(again->FindObjectByName("Crate")->GetComponent<engine::BoxCollider>()->isTrigger);
}

TEST_F(SceneWriterTest, ObjectsWithoutAnEntryAreRefusedWithTheReason) {
    struct Case {
        const char* object;
        const char* reason;
    };
    // Two reasons for refusal: "Nameless" is top-level but has no id to find its entry by, and
    // "Lamp" is a child, which is written only through its parent.
    for (const Case& c : {Case{"Nameless", "has no id"}, Case{"Lamp", "top-level"}}) {
        try {
            // The empty filter accepts no edit, yet the call must still throw: the object is
            // checked even when there is nothing to write.
            engine::WriteBackObject(Object(c.object), File(), Edits{}.Filter());
            ADD_FAILURE() << c.object << " was written";
        } catch (const engine::DataLoadError& e) {
            ASSERT_EQ(e.errors.size(), 1u);
            EXPECT_EQ(e.errors[0].file, "scenes/tuned.json");
            EXPECT_NE(e.errors[0].message.find(c.reason), std::string::npos) << e.errors[0].message;
        }
    }
    // A refused write leaves the file's content as it was.
    EXPECT_EQ(Read(), Json::parse(SceneText));
}

}  // namespace
