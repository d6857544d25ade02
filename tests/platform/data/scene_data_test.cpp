/*
 * Tests how JSON content (scenes, prefabs, assets and the scene list) becomes engine objects, and
 * how bad content is reported. Small reflected asset and component types stand in for game code,
 * and their members record what the loader or a scene event did to them. The tests read either the
 * fixture folder or a temporary copy of it with some files replaced. The content root, the prefab
 * and asset caches and the Awake counter are global, so the test fixture resets them around each
 * test. A change of folder has to clear the caches before the new root is set.
 */
#include "platform/data/SceneData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/Content.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Numbered 0, 1, 2 in this order, and the names below are listed in the same order. One test loads
// the bare number 2 and expects Run, so a new member in the middle would shift that result.
enum class DataMode { Idle, Walk, Run };
}
HB_ENUM_NAMES(DataMode, "Idle", "Walk", "Run")

namespace {

// Shared count of Awake calls from both component types below. SetUp zeroes it, so a later value
// of 0 proves that loading or validating ran no Awake on these types.
int gAwakes = 0;

// A plain record, neither component nor asset, used as a nested field and as a list element. Its
// defaults matter: a list element that gives only min keeps max at 1.
struct DataRange {
    HB_REFLECT_STRUCT(DataRange)
    float min = 0;
    float max = 1;
};
HB_REGISTER_STRUCT(DataRange)
void DataRange::Reflect(Reflector<DataRange>& r) {
    r.Field(HB_FIELD(min));
    r.Field(HB_FIELD(max));
}

// An asset that itself holds an object reference. This lets the tests check that such a reference
// may name a prefab but not a scene object.
class DataWeapon : public Asset {
    HB_REFLECT(DataWeapon, Asset)
public:
    int _damage = 1;
    Ref<GameObject> _projectile;
};
HB_REGISTER(DataWeapon)
void DataWeapon::Reflect(Reflector<DataWeapon>& r) {
    r.Field(HB_FIELD(_damage));
    r.Field(HB_FIELD(_projectile));
}

// A second asset type, needed so that a reference or a typed load can hit an asset that exists but
// has the wrong type.
class DataItem : public Asset {
    HB_REFLECT(DataItem, Asset)
public:
    int _price = 0;
};
HB_REGISTER(DataItem)
void DataItem::Reflect(Reflector<DataItem>& r) {
    r.Field(HB_FIELD(_price));
}

// Has an event method but registers no fields. Its counters are plain members that only the code
// here changes.
class DataDoor : public Component {
    HB_REFLECT(DataDoor, Component)
public:
    void Open() { ++opened; }
    int opened = 0;
    bool awoke = false;

protected:
    void Awake() override {
        awoke = true;
        ++gAwakes;
    }
};
HB_REGISTER(DataDoor)
void DataDoor::Reflect(Reflector<DataDoor>& r) {
    // Only the method is registered, so scene events can call Open while opened and awoke stay out
    // of reach of the data files.
    r.Method(HB_METHOD(Open));
}

// One designer field of every kind, and event methods of every argument kind.
class DataProbe : public Component {
    HB_REFLECT(DataProbe, Component)
public:
    // Open and Say append to calls, which shows the order in which bindings ran. The other methods
    // write to a field, so their argument can be checked there after the event.
    void Open() { calls.push_back("Open"); }
    void SetSpeed(float speed) { _speed = speed; }
    void SetCount(int count) { _count = count; }
    void Toggle(bool on) { _flag = on; }
    void Say(std::string text) { calls.push_back(text); }
    void Follow(GameObject* target) { _target = target; }

    bool _flag = false;
    int _count = 0;
    float _speed = 1;  // units per second
    std::string _label;
    // The defaults from here up differ from the values the full field test loads, so a field the
    // loader skipped would fail its check instead of passing by chance.
    DataMode _mode = DataMode::Idle;
    Vector2 _size{0, 0};
    Vector3 _offset{0, 0, 0};
    // The constructor takes w first, so this is the identity rotation. The data files put w last
    // in their four-number form.
    Quaternion _turn{1, 0, 0, 0};
    Color _tint;
    Ref<GameObject> _target;
    Ref<DataProbe> _partner;
    // A bare pointer, because the asset belongs to the asset database and is shared. Copies of a
    // prefab are expected to hold the same pointer.
    const DataWeapon* _weapon = nullptr;
    SceneEvent _onUse;
    DataRange _range;
    std::vector<int> _steps;
    std::vector<DataRange> _ranges;
    std::vector<Ref<GameObject>> _targets;

    // From here on nothing is registered for reflection: these members record what happened and
    // cannot be set from a scene file.
    std::vector<std::string> calls;
    bool awoke = false;
    std::string targetSeenOnAwake;
    // Starts at -1, a speed no test loads, so a probe whose Awake never ran can be told from one
    // that saw a real value.
    float speedSeenOnAwake = -1;

protected:
    void Awake() override {
        awoke = true;
        ++gAwakes;
        // Takes a snapshot during Awake, since checking the fields afterwards could not show
        // whether they were already filled in at that moment. An empty string means the target was
        // null.
        targetSeenOnAwake = _target ? _target->name() : "";
        speedSeenOnAwake = _speed;
    }
};
HB_REGISTER(DataProbe)
void DataProbe::Reflect(Reflector<DataProbe>& r) {
    // Registration order is visible to users: the unknown-field message lists fields in this
    // order, and a test expects it to begin with "_flag, _count". Keep these two first or change
    // that text too.
    r.Field(HB_FIELD(_flag));
    r.Field(HB_FIELD(_count));
    r.Field(HB_FIELD(_speed));
    r.Field(HB_FIELD(_label));
    r.Field(HB_FIELD(_mode));
    r.Field(HB_FIELD(_size));
    r.Field(HB_FIELD(_offset));
    r.Field(HB_FIELD(_turn));
    r.Field(HB_FIELD(_tint));
    r.Field(HB_FIELD(_target));
    r.Field(HB_FIELD(_partner));
    r.Field(HB_FIELD(_weapon));
    r.Field(HB_FIELD(_onUse));
    r.Field(HB_FIELD(_range));
    r.Field(HB_FIELD(_steps));
    r.Field(HB_FIELD(_ranges));
    r.Field(HB_FIELD(_targets));
    // The same holds for methods: the message for an unknown method is expected to begin with
    // "Open, SetSpeed".
    r.Method(HB_METHOD(Open));
    r.Method(HB_METHOD(SetSpeed));
    r.Method(HB_METHOD(SetCount));
    r.Method(HB_METHOD(Toggle));
    r.Method(HB_METHOD(Say));
    r.Method(HB_METHOD(Follow));
}

// The folder comes from the build as a macro, so the tests do not depend on the directory they are
// started from.
const fs::path Fixture = fs::path(HB_TEST_DATA_DIR) / "content";
// One step at 60 frames per second, about 16.7 ms. The scene loading tests count steps rather than
// time.
constexpr float Frame = 1.0f / 60.0f;

// A content folder in a temporary directory: optionally a copy of the fixture, then the given
// files (path relative to the folder -> text) written over it.
using Files = std::map<std::string, std::string>;

// Owns its folder for the length of a scope. A test has to keep the object alive while anything
// may still read from root.
class TempContent {
public:
    explicit TempContent(const Files& files, bool withFixture = true) {
        // The process id separates test processes running side by side, and the counter separates
        // folders within one process: process 4321 gets names ending in 4321-0, then 4321-1.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("hivebreak-content-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left behind by a crashed run could have the same
        // name. Removing it first keeps stale files out of the test.
        fs::remove_all(root);
        fs::create_directories(root);
        // The fixture goes in first so that the files given by the test win where both have the
        // same path. The recursive option is needed to bring the subfolders along.
        if (withFixture) fs::copy(Fixture, root, fs::copy_options::recursive);
        for (auto& [path, text] : files) {
            // An output stream does not create missing folders, so a path such as
            // assets/weapons/DataBad.json needs its parents made first.
            fs::create_directories((root / path).parent_path());
            // The temporary stream closes at the end of the statement, so the text is flushed to
            // disk before a test reads it.
            std::ofstream(root / path) << text;
        }
    }
    ~TempContent() {
        // The overload with an error code does not report file system errors by throwing, which
        // matters because an exception leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;
    fs::path root;
};

// Brackets each test with the same global state: quiet log, fixture as content root, empty caches
// and a zero Awake count.
class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        UseContent(Fixture);
        gAwakes = 0;
    }
    void TearDown() override {
        // Prefabs and assets loaded by this test are dropped before the root goes back to its
        // default, so the next test cannot be handed them.
        ClearDataCaches();
        SetContentRoot({});
        Log::SetQuiet(false);
    }
    // Tests that write their own folder call this before loading. Without the clearing, a prefab
    // or asset cached from the previous folder could be returned in place of the new file.
    static void UseContent(const fs::path& root) {
        ClearDataCaches();
        SetContentRoot(root);
    }
    // Returns null both when no object has the name and when the object has no DataProbe, so
    // callers that dereference the result rely on the scene holding one.
    static DataProbe* ProbeOf(Scene& scene, std::string_view name) {
        GameObject* go = scene.FindObjectByName(name);
        return go ? go->GetComponent<DataProbe>() : nullptr;
    }
};

// The argument must be the text of a whole JSON object, braces included. It becomes the fields of
// "P", beside an object "Other" to point at. "Child" has no id of its own, so references reach it
// by path as "@other/Child".
std::string SceneWithProbeFields(const std::string& fields) {
    return R"({"objects": [
        {"id": "p", "name": "P", "components": [{"type": "DataProbe", "fields": )" +
           fields + R"(}]},
        {"id": "other", "name": "Other", "components": [{"type": "DataProbe"}],
         "children": [{"name": "Child"}]}
    ]})";
}

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this limit accepts
// a difference of about half a degree.
bool Near(const Quaternion& a, const Quaternion& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST_F(SceneDataTest, EveryFieldKindIsReadIntoTheComponent) {
    // The five bindings cover a string, a bool, an integer, an object and no argument. Only the
    // third names its component; for the others the loader has to find the method on the target
    // object.
    TempContent content(Files{{"scenes/all.json", SceneWithProbeFields(R"({
        "_flag": true, "_count": -3, "_speed": 2.5, "_label": "hello", "_mode": "Walk",
        "_size": [1, 2], "_offset": [1, 2, 3], "_turn": [0, 90, 0], "_tint": [0.5, 0.25, 1, 0.5],
        "_target": "@other", "_partner": "@other", "_weapon": "asset:weapons/DataRifle",
        "_onUse": [{"target": "@other", "method": "Say", "arg": "hi"},
                   {"target": "@other", "method": "Toggle", "arg": true},
                   {"target": "@other", "component": "DataProbe", "method": "SetCount", "arg": 5},
                   {"target": "@other", "method": "Follow", "arg": "@other/Child"},
                   {"target": "@other", "method": "Open"}],
        "_range": {"min": 2, "max": 8},
        "_steps": [3, 1, 2],
        "_ranges": [{"min": 1}, {"max": 5}],
        "_targets": ["@other/Child", null, "prefab:DataBullet"]
    })")}});
    // Needed although the scene is loaded by its full path: "asset:" and "prefab:" references are
    // looked up under the content root.
    UseContent(content.root);
    // The scene's name and build index come from the caller, as the file has neither.
    auto scene = LoadSceneFile(content.root / "scenes/all.json", "All", 3);
    EXPECT_EQ(scene->name(), "All");
    EXPECT_EQ(scene->buildIndex(), 3);
    EXPECT_FALSE(scene->isLive());
    DataProbe* p = ProbeOf(*scene, "P");
    DataProbe* other = ProbeOf(*scene, "Other");
    // Stops the test here if either probe is missing, since everything below dereferences both.
    ASSERT_TRUE(p && other);
    GameObject* child = &other->transform().Find("Child")->gameObject();

    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_count, -3);
    EXPECT_FLOAT_EQ(p->_speed, 2.5f);
    EXPECT_EQ(p->_label, "hello");
    EXPECT_EQ(p->_mode, DataMode::Walk);
    EXPECT_EQ(p->_size, Vector2(1, 2));
    EXPECT_EQ(p->_offset, Vector3(1, 2, 3));
    EXPECT_TRUE(Near(p->_turn, Mathf::Euler(0, 90, 0)));
    EXPECT_EQ(p->_tint, Color(0.5f, 0.25f, 1, 0.5f));
    EXPECT_EQ(p->_target.get(), &other->gameObject());
    EXPECT_EQ(p->_partner.get(), other);
    ASSERT_NE(p->_weapon, nullptr);
    // The fixture file gives 12 while the class default is 1, so this shows that the asset's own
    // fields were read, not merely that an asset was created.
    EXPECT_EQ(p->_weapon->_damage, 12);
    EXPECT_FLOAT_EQ(p->_range.min, 2);
    EXPECT_FLOAT_EQ(p->_range.max, 8);
    EXPECT_EQ(p->_steps, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->_ranges.size(), 2u);
    EXPECT_FLOAT_EQ(p->_ranges[0].min, 1);
    EXPECT_FLOAT_EQ(p->_ranges[0].max, 1);  // the record's own default
    EXPECT_FLOAT_EQ(p->_ranges[1].max, 5);
    ASSERT_EQ(p->_targets.size(), 3u);
    EXPECT_EQ(p->_targets[0].get(), child);
    EXPECT_EQ(p->_targets[1].get(), nullptr);
    // A prefab reference points at the shared template itself; loading the scene makes no copy of
    // it.
    EXPECT_EQ(p->_targets[2].get(), LoadPrefab("DataBullet"));

    ASSERT_EQ(p->_onUse.bindings.size(), 5u);
    p->_onUse.Invoke();
    // All five bindings ran, but only Say and Open write to calls. Their order here is the order
    // of the bindings in the file.
    EXPECT_EQ(other->calls, (std::vector<std::string>{"hi", "Open"}));
    EXPECT_TRUE(other->_flag);
    EXPECT_EQ(other->_count, 5);
    EXPECT_EQ(other->_target.get(), child);
}

// Each case loads a scene of its own with a single variation and checks it with its predicate, so
// a failure points at one spelling.
TEST_F(SceneDataTest, ValuesAcceptTheirOtherSpellings) {
    struct Case {
        const char* fields;
        std::function<bool(const DataProbe&)> holds;
    };
    // In "#ff000080" the last two digits are alpha: 0x80 is 128, giving 128/255 or about 0.5; six
    // digits or three numbers leave alpha at 1. Three numbers for a rotation are Euler angles in
    // degrees, four are x, y, z, w: 0.7071068 in y and w is the sine and cosine of 45 degrees, a
    // turn of 90 degrees about y.
    const Case cases[] = {
        {R"({"_tint": "#ff000080"})",
         [](auto& p) { return p._tint == Color(1, 0, 0, 128 / 255.0f); }},
        {R"({"_tint": "#00FF00"})", [](auto& p) { return p._tint == Color(0, 1, 0, 1); }},
        {R"({"_tint": [0.5, 0.25, 1]})", [](auto& p) { return p._tint == Color(0.5f, 0.25f, 1); }},
        {R"({"_turn": [0, 0.7071068, 0, 0.7071068]})",
         [](auto& p) { return Near(p._turn, Mathf::Euler(0, 90, 0)); }},
        {R"({"_mode": 2})", [](auto& p) { return p._mode == DataMode::Run; }},
        {R"({"_speed": 3})", [](auto& p) { return p._speed == 3.0f; }},
        {R"({"_target": "@other/Child"})", [](auto& p) { return p._target->name() == "Child"; }},
        {R"({"_target": null, "_weapon": null, "_partner": null})",
         [](auto& p) { return !p._target && !p._weapon && !p._partner; }},
        {R"({"_partner": "prefab:DataCrawler"})",
         [](auto& p) { return p._partner->gameObject().name() == "DataCrawler"; }},
        {R"({"_onUse": []})", [](auto& p) { return p._onUse.bindings.empty(); }},
    };
    for (const Case& c : cases) {
        // Adds the JSON of the current case to failure messages, which would otherwise all name
        // the same line.
        SCOPED_TRACE(c.fields);
        // Lives for one pass of the loop, so each case starts from a fresh copy of the fixture and
        // removes it afterwards.
        TempContent content(Files{{"scenes/one.json", SceneWithProbeFields(c.fields)}});
        UseContent(content.root);
        auto scene = LoadSceneFile(content.root / "scenes/one.json", "One", 0);
        EXPECT_TRUE(c.holds(*ProbeOf(*scene, "P")));
    }
}

// Follows one crawler instance through the three kinds of reference: overridden in the scene,
// pointing inside the prefab, and pointing from other scene objects into the instance.
TEST_F(SceneDataTest, PrefabInstancesTakeOverridesAndReferencesResolveAnywhereInTheFile) {
    auto scene = LoadSceneFile(Fixture / "scenes/level.json", "Level", 1);
    EXPECT_FLOAT_EQ(scene->Setting("agentRadius", 0), 0.4f);

    GameObject* goal = scene->FindObjectByName("Goal");
    GameObject* crawler = scene->FindObjectByName("Crawler A");
    ASSERT_TRUE(goal && crawler);
    // The goal sets its layer in the scene file, while the crawler further down keeps the one from
    // its prefab.
    EXPECT_EQ(goal->layer(), 7);
    EXPECT_TRUE(ApproximatelyEqual(goal->transform().localScale(), Vector3(2)));
    EXPECT_TRUE(Near(goal->transform().localRotation(), Mathf::Euler(0, 90, 0)));
    EXPECT_EQ(crawler->layer(), LayerMask::NameToLayer("Enemy"));  // from the template
    EXPECT_EQ(crawler->transform().localPosition(), Vector3(5, 0, 0));
    GameObject& body = crawler->transform().Find("Body")->gameObject();
    GameObject& head = crawler->transform().Find("Body/Head")->gameObject();
    EXPECT_EQ(head.tag(), "Head");
    EXPECT_TRUE(ApproximatelyEqual(head.transform().localPosition(), Vector3(0, 1.8f, 0)));

    // The instance: overridden fields, template references moved onto the copy.
    auto* root = crawler->GetComponent<DataProbe>();
    auto* headProbe = head.GetComponent<DataProbe>();
    EXPECT_EQ(root->_label, "boss");
    // The template's own target is the bullet prefab, as the next test shows; here the scene's
    // override replaces it with a scene object.
    EXPECT_EQ(root->_target.get(), goal);
    EXPECT_EQ(root->_partner.get(), headProbe);
    EXPECT_EQ(root->_weapon, AssetDatabase::Load<DataWeapon>("weapons/DataRifle"));
    ASSERT_EQ(root->_onUse.bindings.size(), 1u);
    // Event bindings hold references too, so their targets have to move to the copy along with the
    // fields. Otherwise the event would call into the template.
    EXPECT_EQ(root->_onUse.bindings[0].target.get(), headProbe);
    // An override can reach a child of the instance. The same child in the template still has 0,
    // which is checked at the end.
    EXPECT_EQ(headProbe->_count, 7);
    EXPECT_EQ(headProbe->_target.get(), crawler);

    // A reference to objects further down the file, into the instance by path.
    auto* watcher = ProbeOf(*scene, "Watcher");
    EXPECT_EQ(watcher->_target.get(), goal);
    EXPECT_EQ(watcher->_partner.get(), headProbe);
    // The list mixes an instance root, a child inside that instance and a plain object, so
    // elements are resolved one by one like single references.
    ASSERT_EQ(watcher->_targets.size(), 3u);
    EXPECT_EQ(watcher->_targets[0].get(), crawler);
    EXPECT_EQ(watcher->_targets[1].get(), &body);
    EXPECT_EQ(watcher->_targets[2].get(), goal);
    // One Invoke reaches two objects: it opens the goal's door and sets the speed of the crawler's
    // body to 9.
    watcher->_onUse.Invoke();
    EXPECT_EQ(goal->GetComponent<DataDoor>()->opened, 1);
    EXPECT_FLOAT_EQ(body.GetComponent<DataProbe>()->_speed, 9);

    // The template is untouched and never ran a hook; nothing in the unlive scene did either.
    const GameObject* tmpl = LoadPrefab("DataCrawler");
    EXPECT_TRUE(tmpl->scene().isTemplate());
    // Compares the same child in the template: overrides written to it instead of the copy would
    // show up here and leak into later instances.
    const auto* tmplHead =
        tmpl->transform().Find("Body/Head")->gameObject().GetComponent<DataProbe>();
    EXPECT_EQ(tmplHead->_count, 0);
    EXPECT_EQ(tmpl->GetComponent<DataProbe>()->_label, "crawler");
    // The scene was loaded but never made live, so no Awake may have run on its objects or on the
    // template's.
    EXPECT_EQ(gAwakes, 0);
}

TEST_F(SceneDataTest, InstantiatingALoadedPrefabRemapsInnerReferencesAndKeepsOuterOnes) {
    World world;
    const GameObject* tmpl = LoadPrefab("DataCrawler");
    EXPECT_EQ(LoadPrefab("DataCrawler"), tmpl);  // loaded once
    // No scene is passed, so the copy lands in the world's current scene, as the next check
    // confirms.
    GameObject* copy = Instantiate(*tmpl, Vector3(1, 2, 3), IdentityRotation());
    EXPECT_EQ(&copy->scene(), &world.scene());

    auto* root = copy->GetComponent<DataProbe>();
    auto* head = copy->transform().Find("Body/Head")->gameObject().GetComponent<DataProbe>();
    // References to objects within the prefab have to point at their counterparts in the copy; a
    // plain member copy would leave them on the template.
    EXPECT_EQ(root->_partner.get(), head);
    EXPECT_EQ(head->_target.get(), copy);
    EXPECT_EQ(root->_onUse.bindings.at(0).target.get(), head);
    // The bullet lies outside the copied tree and has no counterpart in it, so this reference
    // keeps its value. The same goes for the weapon, which is shared and not duplicated.
    EXPECT_EQ(root->_target.get(), LoadPrefab("DataBullet"));
    EXPECT_EQ(root->_weapon, tmpl->GetComponent<DataProbe>()->_weapon);
    // Awake has already run when Instantiate returns, because the world's scene is live. The
    // template stays asleep.
    EXPECT_TRUE(root->awoke && head->awoke);
    EXPECT_FALSE(tmpl->GetComponent<DataProbe>()->awoke);
}

TEST_F(SceneDataTest, LoadingASceneListsEveryProblemAndRefusesIt) {
    // Four faults in two objects: two bad fields in "a", then an unknown layer and an unknown
    // component type in "b". Loading must collect them all instead of stopping at the first.
    TempContent content(Files{{"scenes/bad.json", R"({"objects": [
        {"id": "a", "components": [{"type": "DataProbe", "fields": {"_speed": "fast", "_count": 1.5}}]},
        {"id": "b", "layer": "Nowhere", "components": [{"type": "Nope"}]}
    ]})"}});
    UseContent(content.root);
    try {
        LoadSceneFile(content.root / "scenes/bad.json", "Bad", 0);
        FAIL() << "a scene with errors must be refused";
    } catch (const DataLoadError& e) {
        // Objects first, then the fields of the second pass.
        ASSERT_EQ(e.errors.size(), 4u) << e.what();
        // The faults of "b" come before the field errors of "a", although "a" stands first in the
        // file: fields are read only after the objects exist, since a reference may point further
        // down.
        EXPECT_EQ(e.errors[0].field, "layer");
        EXPECT_EQ(e.errors[1].component, "Nope");
        EXPECT_EQ(e.errors[2].field, "_count");
        // The object has no name, so its id is shown in that place as well, giving 'a' (@a).
        EXPECT_EQ(e.errors[3].ToString(),
                  "scenes/bad.json: object 'a' (@a): component 'DataProbe': field '_speed': "
                  "expected a number, got \"fast\"");
        // what() joins the errors with one line break between them: four errors, three breaks.
        EXPECT_EQ(std::count(e.what(), e.what() + std::strlen(e.what()), '\n'), 3);
    }
}

// The validator names file, object, component and field for every kind of bad data.
TEST_F(SceneDataTest, ValidatorReportsEachKindOfBadDataWithItsPlace) {
    // Lists just the scene under test. It replaces the fixture's own list in the copied folder.
    const std::string list = R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})";
    // An empty argument gives a scene with no objects, which serves as the valid filler for cases
    // about other files.
    auto scene = [](const std::string& objects) { return R"({"objects": [)" + objects + "]}"; };
    // Returns two objects without the surrounding brackets, ready for scene(): "door" carries the
    // probe, while "plain" has no components and serves as the wrong target.
    auto probe = [](const std::string& fields) {
        return R"({"id": "door", "name": "Door", "components": [{"type": "DataProbe", "fields": )" +
               fields + "}]}, " + R"({"id": "plain", "name": "Plain"})";
    };
    // expected is a part of the full report, not the whole of it, so a case can leave out details
    // such as the column of a parse error or the rest of a field list.
    struct Case {
        std::map<std::string, std::string> files;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"scenes/bad.json", "{\n  \"objects\": [\n    {\"id\": \"door\",,}\n  ]\n}"}},
         "scenes/bad.json: malformed JSON: parse error at line 3, column"},
        {{{"scenes/bad.json",
           scene(R"({"id": "door", "name": "Door", "components": [{"type": "Nope"}]})")}},
         "scenes/bad.json: object 'Door' (@door): component 'Nope': unknown component type 'Nope'"},
        {{{"scenes/bad.json", scene(R"({"id": "door", "components": [{"type": "DataWeapon"}]})")}},
         "object 'door' (@door): component 'DataWeapon': 'DataWeapon' is an asset type, not a "
         "component type"},
        {{{"scenes/bad.json", scene(probe(R"({"_sped": 3})"))}},
         "object 'Door' (@door): component 'DataProbe': field '_sped': unknown field; DataProbe "
         "has "
         "_flag, _count"},
        {{{"scenes/bad.json", scene(probe(R"({"_speed": "fast"})"))}},
         "field '_speed': expected a number, got \"fast\""},
        {{{"scenes/bad.json", scene(probe(R"({"_count": 2.5})"))}},
         "field '_count': expected an integer, got 2.5"},
        {{{"scenes/bad.json", scene(probe(R"({"_mode": "Fly"})"))}},
         "field '_mode': \"Fly\" is not a member of DataMode (Idle, Walk, Run)"},
        {{{"scenes/bad.json", scene(probe(R"({"_ranges": [{"min": 1}, {"max": "x"}]})"))}},
         "field '_ranges[1].max': expected a number, got \"x\""},
        {{{"scenes/bad.json", scene(probe(R"({"_target": "@nope"})"))}},
         "field '_target': dangling reference \"@nope\": no object in this file has the id 'nope'"},
        {{{"scenes/bad.json", scene(probe(R"({"_target": "@plain/Arm"})"))}},
         "field '_target': dangling reference \"@plain/Arm\": object 'Plain' (@plain) has no child "
         "'Arm'"},
        {{{"scenes/bad.json", scene(probe(R"({"_target": "prefab:Nope"})"))}},
         "field '_target': missing prefab 'Nope' (no prefabs/Nope.json)"},
        {{{"scenes/bad.json", scene(R"({"id": "c1", "prefab": "Nope"})")}},
         "object 'Nope' (@c1): missing prefab 'Nope'"},
        {{{"scenes/bad.json", scene(probe(R"({"_weapon": "asset:weapons/Nope"})"))}},
         "field '_weapon': missing asset 'weapons/Nope' (no assets/weapons/Nope.json)"},
        {{{"scenes/bad.json", scene(probe(R"({"_partner": "@plain"})"))}},
         "field '_partner': wrong reference \"@plain\": object 'Plain' has no 'DataProbe' "
         "component"},
        {{{"scenes/bad.json", scene(probe(R"({"_weapon": "asset:items/DataCup"})"))}},
         "field '_weapon': wrong reference \"asset:items/DataCup\": the asset is a DataItem, not a "
         "DataWeapon"},
        {{{"scenes/bad.json", scene(probe(R"({"_target": "asset:items/DataCup"})"))}},
         "field '_target': expected an object reference"},
        {{{"scenes/bad.json", scene(R"({"id": "door", "name": "Door", "layer": "Solidd"})")}},
         "object 'Door' (@door): field 'layer': unknown layer \"Solidd\""},
        {{{"scenes/bad.json", scene(R"({"id": "door", "name": "Door", "layer": 32})")}},
         "field 'layer': layer numbers run from 0 to 31, got 32"},
        {{{"scenes/bad.json",
           scene(R"({"id": "door", "name": "A"}, {"id": "door", "name": "B"})")}},
         "object 'B' (@door): duplicate id 'door' (already used by object 'A')"},
        {{{"scenes/bad.json", scene(R"({"id": "door", "compnents": []})")}},
         "object 'door' (@door): unknown key 'compnents' in an object"},
        {{{"scenes/bad.json",
           scene(probe(R"({"_onUse": [{"target": "@door", "method": "Opne"}]})"))}},
         "field '_onUse[0]': unknown method 'Opne': no component of object 'Door' (@door) has it"},
        {{{"scenes/bad.json",
           scene(probe(
               R"({"_onUse": [{"target": "@door", "component": "DataProbe", "method": "Shut"}]})"))}},
         "field '_onUse[0]': unknown method 'Shut'; DataProbe has Open, SetSpeed"},
        {{{"scenes/bad.json",
           scene(probe(R"({"_onUse": [{"target": "@door", "method": "SetSpeed", "arg": "x"}]})"))}},
         "field '_onUse[0]': method 'SetSpeed' takes a number, got \"x\""},
        {{{"scenes/bad.json",
           scene(probe(R"({"_onUse": [{"target": "@door", "method": "SetCount"}]})"))}},
         "field '_onUse[0]': method 'SetCount' needs an argument: an integer"},
        {{{"scenes/bad.json",
           scene(probe(
               R"({"_onUse": [{"target": "@plain", "component": "DataProbe", "method": "Open"}]})"))}},
         "field '_onUse[0]': object 'Plain' (@plain) has no 'DataProbe' component"},
        {{{"scenes/bad.json",
           scene(
               R"({"id": "c1", "prefab": "DataCrawler", "overrides": {"children": {"Body/Tail": {}}}})")}},
         "object 'DataCrawler' (@c1): the prefab instance has no child 'Body/Tail'"},
        {{{"scenes/bad.json",
           scene(
               R"({"id": "c1", "prefab": "DataCrawler", "overrides": {"children": {"Body/Head": {"components": {"DataDoor": {}}}}}})")}},
         "object 'Head' (@c1/Body/Head): component 'DataDoor': the object has no 'DataDoor' "
         "component "
         "to override"},
        {{{"scenes/bad.json",
           scene(
               R"({"id": "c1", "prefab": "DataCrawler", "overrides": {"components": {"DataProbe": {"_count": "many"}}}})")}},
         "object 'DataCrawler' (@c1): component 'DataProbe': field '_count': expected an integer"},
        {{{"scenes.json",
           R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}, {"name": "Gone", "file": "scenes/gone.json"}]})"},
          {"scenes/bad.json", scene("")}},
         "scenes.json: field 'scenes[1].file': scene 'Gone': no such file 'scenes/gone.json'"},
        {{{"scenes.json",
           R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}, {"name": "Bad", "file": "scenes/bad.json"}]})"},
          {"scenes/bad.json", scene("")}},
         "scenes.json: field 'scenes[1]': the scene name 'Bad' is used twice"},
        {{{"prefabs/DataBroken.json",
           R"({"name": "DataBroken", "root": {"components": [{"type": "DataProbe", "fields": {"_nope": 1}}]}})"}},
         "prefabs/DataBroken.json: object 'DataBroken': component 'DataProbe': field '_nope': "
         "unknown "
         "field"},
        {{{"prefabs/DataLoop.json",
           R"({"name": "DataLoop", "root": {"children": [{"id": "again", "prefab": "DataLoop"}]}})"}},
         "prefabs/DataLoop.json: object 'DataLoop' (@again): prefab 'DataLoop' contains an "
         "instance of "
         "itself"},
        {{{"prefabs/DataOther.json", R"({"name": "Elsewhere", "root": {}})"}},
         "prefabs/DataOther.json: field 'name': the prefab is named \"Elsewhere\" but its file "
         "says "
         "'DataOther'"},
        {{{"assets/weapons/DataBad.json", R"({"type": "DataProbe"})"}},
         "assets/weapons/DataBad.json: component 'DataProbe': 'DataProbe' is a component type, not "
         "an "
         "asset type"},
        {{{"assets/weapons/DataBad.json",
           R"({"type": "DataWeapon", "fields": {"_projectile": "@x"}})"}},
         "assets/weapons/DataBad.json: component 'DataWeapon': field '_projectile': an asset "
         "cannot "
         "refer to scene objects"},
        {{{"assets/weapons/DataBad.json",
           R"({"type": "DataWeapon", "fields": {"_damage": true}})"}},
         "assets/weapons/DataBad.json: component 'DataWeapon': field '_damage': expected an "
         "integer, "
         "got true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::map<std::string, std::string> files = c.files;
        // emplace does nothing when the key exists, so a case that brings its own scene list or
        // bad.json keeps it, and the others get the defaults.
        files.emplace("scenes.json", list);
        files.emplace("scenes/bad.json", scene(""));
        TempContent content(files);
        // Takes the folder directly, without a change of content root. The cases with a broken
        // prefab or asset show that such files are checked even when no scene uses them.
        std::vector<DataError> errors = ValidateContent(content.root);
        std::string all;
        for (auto& e : errors) all += e.ToString() + "\n";
        // Searches the joined text, so a case passes if its message is among the errors, whatever
        // else is reported with it.
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

TEST_F(SceneDataTest, ValidContentValidatesCleanlyWithoutRunningHooks) {
    EXPECT_EQ(ValidateContent(Fixture).size(), 0u);
    // The source data is held to the same standard as the fixture. Turning each error into a
    // failure of its own prints its text, where a count would only say how many there are.
    for (const DataError& e : ValidateContent(HB_SOURCE_DATA_DIR)) ADD_FAILURE() << e.ToString();
    EXPECT_EQ(gAwakes, 0);
}

TEST_F(SceneDataTest, BrokenPrefabIsReportedOnceWhereverItIsUsed) {
    TempContent content(Files{
        {"prefabs/DataBroken.json", R"({"root": {"name": "X", "components": [{"type": "Nope"}]}})"},
        {"scenes/bad.json", R"({"objects": [{"id": "a", "prefab": "DataBroken"},
                                                             {"id": "b", "prefab": "DataBroken"}]})"}});
    std::vector<DataError> errors = ValidateContent(content.root);
    // A comparison counts as 0 or 1, so these sums count the errors with exactly that message. The
    // cause is expected once, and each of the two instances gets its own short error.
    int unknownType = 0, useSites = 0;
    for (auto& e : errors) {
        unknownType += e.message == "unknown component type 'Nope'";
        useSites += e.message == "prefab 'DataBroken' has errors";
    }
    EXPECT_EQ(unknownType, 1);
    EXPECT_EQ(useSites, 2);
    // Validation was given the folder, but LoadPrefab looks under the content root, so that has to
    // be switched first.
    UseContent(content.root);
    EXPECT_THROW(LoadPrefab("DataBroken"), DataLoadError);
    EXPECT_THROW(LoadPrefab("DataBroken"), DataLoadError);  // every call, not just the first
}

TEST_F(SceneDataTest, LoadSceneSwitchesAtTheEndOfTheFrameAndAwakeSeesTheWholeFile) {
    World world;
    world.SetBuildList(LoadBuildList(Fixture / "scenes.json"));
    ASSERT_EQ(world.buildList().size(), 2u);
    // Only asks for the change. The current scene stays until the end of the next Step, so code
    // running in this frame never loses the objects it works on.
    world.LoadScene("Level");
    EXPECT_EQ(world.scene().name(), "Empty");
    world.Step(Frame);
    // Stops here if the switch failed, since the watcher is dereferenced below without a check.
    ASSERT_EQ(world.scene().name(), "Level");
    EXPECT_EQ(world.scene().buildIndex(), 1);
    auto* watcher = ProbeOf(world.scene(), "Watcher");
    EXPECT_TRUE(watcher->awoke);
    EXPECT_EQ(watcher->targetSeenOnAwake, "Goal");  // an object created after it
    EXPECT_FLOAT_EQ(watcher->speedSeenOnAwake, 4);  // the designer value, not the default
}

TEST_F(SceneDataTest, LoadSceneAsyncReportsProgressAndHoldsActivationWhenAsked) {
    World world;
    world.SetBuildList(LoadBuildList(Fixture / "scenes.json"));
    auto op = world.LoadSceneAsync("Start");
    // Has to be set before the first Step, so that the scene cannot activate as soon as it is
    // built.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0);
    world.Step(Frame);
    // 0.9 means the scene is built and waiting. The last tenth is reached only on activation, so
    // code that waits for 1 while holding activation would wait forever.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // A second step shows that the hold lasts and does not merely delay activation by a frame.
    world.Step(Frame);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.scene().name(), "Empty");
    EXPECT_EQ(gAwakes, 0);  // built, but not live
    // Releasing the hold changes nothing by itself; the switch and the single Awake happen in the
    // Step that follows.
    op->allowSceneActivation = true;
    world.Step(Frame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1);
    EXPECT_EQ(world.scene().name(), "Start");
    EXPECT_EQ(gAwakes, 1);
}

// The fixture's scene list is kept and only the start scene is replaced by a broken one, so the
// failure arises in the scene file and not in the list.
TEST_F(SceneDataTest, ABrokenSceneIsRefusedAndTheCurrentOneStays) {
    TempContent content(Files{
        {"scenes/start.json", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})"}});
    UseContent(content.root);
    World world;
    world.SetBuildList(LoadBuildList(content.root / "scenes.json"));
    auto op = world.LoadSceneAsync("Start");
    world.Step(Frame);
    // Step does not throw on bad data. The failure is read from the operation and the text from
    // the world, while the old scene stays current.
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(world.scene().name(), "Empty");
    EXPECT_NE(world.lastLoadError().find("scenes/start.json: object 'x' (@x)"), std::string::npos)
        << world.lastLoadError();
}

TEST_F(SceneDataTest, AssetsLoadOnceAndAreNamedByTheirPath) {
    const DataWeapon* rifle = AssetDatabase::Load<DataWeapon>("weapons/DataRifle");
    ASSERT_NE(rifle, nullptr);
    // The untyped load returns the same pointer, so typed and untyped callers share one cached
    // object.
    EXPECT_EQ(AssetDatabase::Load("weapons/DataRifle"), rifle);
    EXPECT_EQ(rifle->assetPath(), "weapons/DataRifle");
    // The name is the last part of the path, for assets from files and for those added by code
    // alike.
    EXPECT_EQ(rifle->name(), "DataRifle");
    EXPECT_EQ(rifle->_projectile.get(), LoadPrefab("DataBullet"));
    // A wrong type gives null, whereas a missing file throws, as shown below. Callers of the typed
    // load need to handle both.
    EXPECT_EQ(AssetDatabase::Load<DataItem>("weapons/DataRifle"), nullptr);  // another type

    EXPECT_EQ(AssetDatabase::Find("items/DataCup"), nullptr);  // Find never loads
    // The database takes over ownership, and the returned pointer is the one later lookups give.
    const Asset* made = AssetDatabase::Add("code/Made", std::make_unique<DataItem>());
    EXPECT_EQ(AssetDatabase::Find("code/Made"), made);
    EXPECT_EQ(made->name(), "Made");
    // A path can be taken only once: adding a second asset under it throws instead of replacing
    // the first, which others may already point to.
    EXPECT_THROW(AssetDatabase::Add("code/Made", std::make_unique<DataItem>()),
                 std::invalid_argument);

    try {
        AssetDatabase::Load("weapons/Nope");
        FAIL() << "a missing asset must throw";
    } catch (const DataLoadError& e) {
        EXPECT_STREQ(e.what(), "assets/weapons/Nope.json: missing asset 'weapons/Nope'");
    }
    // Read from the assets folder, this path would lead to scenes.json, which exists in the
    // fixture. It is still refused, so asset paths cannot leave their folder.
    EXPECT_THROW(AssetDatabase::Load("../scenes"), DataLoadError);
    AssetDatabase::Clear();
    // Clear also forgets assets added by code, which no file could bring back.
    EXPECT_EQ(AssetDatabase::Find("code/Made"), nullptr);
}

TEST_F(SceneDataTest, ContentRootDefaultsToTheSourceDataFolderAndTakesOverrides) {
    // An empty path means "use the default", which is also how TearDown restores it.
    SetContentRoot({});
    EXPECT_EQ(ContentRoot(), fs::path(HB_SOURCE_DATA_DIR));
    SetContentRoot("relative/content");
    // A relative root is turned into an absolute path from the current directory.
    EXPECT_EQ(ContentRoot(), fs::current_path() / "relative/content");
}

TEST_F(SceneDataTest, DataErrorLeavesOutTheEmptyParts) {
    // The parts are file, object name, id, component, field and message, in that order. An empty
    // part drops out with its label and separator: an id without a name gives "object (@door)",
    // and without a file the text starts at the object.
    EXPECT_EQ((DataError{"a.json", "", "", "", "", "bad"}).ToString(), "a.json: bad");
    EXPECT_EQ((DataError{"a.json", "Door", "", "Lock", "", "bad"}).ToString(),
              "a.json: object 'Door': component 'Lock': bad");
    EXPECT_EQ((DataError{"", "", "door", "", "_x", "bad"}).ToString(),
              "object (@door): field '_x': bad");
}

}  // namespace
