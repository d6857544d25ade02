/*
 * Drives game objects through World::Step by hand and compares the callbacks they receive with
 * exact, ordered lists. Recorder components write to one shared log, and Take empties it, so each
 * expectation covers only what happened since the previous one. The fixture gives every test a
 * fresh World and a cleared log. The routine tests near the end keep a log or counter of their own
 * and check when a suspended routine resumes or is stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order of callbacks across different objects shows up as well as
// the order within one.
std::vector<std::string> gLog;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : id(std::move(name)) {}
    std::string id;
    // Turning this off silences just the three per-frame callbacks, so a test can step the world
    // and still compare a short list of lifecycle entries.
    bool logUpdates = true;

protected:
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void FixedUpdate() override {
        if (logUpdates) gLog.push_back(id + ".FixedUpdate");
    }
    void Update() override {
        if (logUpdates) gLog.push_back(id + ".Update");
    }
    void LateUpdate() override {
        if (logUpdates) gLog.push_back(id + ".LateUpdate");
    }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

Recorder* AddRecorder(GameObject* go, std::string id) {
    return go->AddComponent<Recorder>(std::move(id));
}

// Copies the log and then clears it. Called as a bare statement, it discards setup entries that
// the test does not care about.
std::vector<std::string> Take() {
    auto out = gLog;
    gLog.clear();
    return out;
}

using Log = std::vector<std::string>;
// Shorter than the 0.02 s fixed step, so some frames run no fixed step at all.
constexpr float Frame = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
protected:
    // gLog outlives each test, so entries that one test never took would otherwise turn up in the
    // next test's first Take.
    void SetUp() override { gLog.clear(); }
    World world;
};

TEST_F(LifecycleTest, CreationRunsAwakeAndOnEnableAtOnceAndStartBeforeTheFirstUpdate) {
    GameObject* go = CreateGameObject("a");
    AddRecorder(go, "a");
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable"}));
    // Frame 1 at 1/60 s has no fixed step yet (0.0167 < 0.02).
    world.Step(Frame);
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update", "a.LateUpdate"}));
    world.Step(Frame);  // 0.033 s: one fixed step
    // Start ran in the previous frame and must not repeat. The fixed step comes ahead of Update
    // within the frame.
    EXPECT_EQ(Take(), (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAtFiftyPerSecond) {
    auto* r = AddRecorder(CreateGameObject("a"), "a");
    (void)r;
    for (int i = 0; i < 60; ++i) world.Step(Frame);
    auto log = Take();
    // Sixty frames make 1 s, which holds 1 / 0.02 = 50 fixed steps. The first falls in frame 2,
    // after Start has run in frame 1, so the recorder misses none.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.FixedUpdate"), 50);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 60);
    // At scale 0 no scaled time builds up, so no fixed step falls due, yet Update still runs once
    // per frame and the unscaled delta keeps its full length.
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) world.Step(Frame);
    log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 10);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Frame);
    // The scale is set through a static call and not on this test's world, so it is put back
    // before the test ends.
    Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnlyOnFirstActivation) {
    GameObject* parent = CreateGameObject("p");
    parent->SetActive(false);
    GameObject* child = CreateGameObject("c", &parent->transform());
    AddRecorder(child, "c");
    // The child is active itself but its parent is not, so adding the component runs no callback,
    // not even Awake.
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    world.Step(Frame);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // Activating the parent reaches the child's component and runs the delayed Awake inside the
    // SetActive call, without waiting for a step.
    EXPECT_EQ(Take(), (Log{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Log{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"c.OnEnable"}));  // no second Awake
    world.Step(Frame);
    // Start waited for the first step with the object active. A fixed step also falls due here
    // (0.033 s), but it comes before Start, so no FixedUpdate is logged.
    EXPECT_EQ(Take(), (Log{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    GameObject* go = CreateGameObject("a");
    // Deactivated before the component is added; on an active object AddComponent would log Awake
    // and OnEnable before SetEnabled(false) could take effect.
    go->SetActive(false);
    auto* r = AddRecorder(go, "a");
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Log{"a.Awake"}));
    world.Step(Frame);
    // Start is held back along with the updates for as long as the component is disabled.
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"a.OnEnable"}));
    world.Step(Frame);  // the fixed step of this frame runs before Start
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsThenReadNone) {
    GameObject* parent = CreateGameObject("p");
    GameObject* child = CreateGameObject("c", &parent->transform());
    auto* rp = AddRecorder(parent, "p");
    auto* rc = AddRecorder(child, "c");
    rp->logUpdates = rc->logUpdates = false;
    world.Step(Frame);
    Take();
    Ref<GameObject> refChild = child;
    Ref<Recorder> refComp = rc;
    // Only requests the destruction: no callback runs here, and the refs still read as set until
    // the next step has finished.
    Destroy(parent);
    EXPECT_TRUE(refChild);  // still there until the frame ends
    EXPECT_TRUE(Take().empty());
    world.Step(Frame);
    // The child goes with its parent. Both OnDisable calls come before the first OnDestroy, and
    // the parent precedes the child in each round.
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(refComp.get(), nullptr);
    EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = CreateGameObject("a");
    auto* r = AddRecorder(go, "a");
    r->logUpdates = false;
    world.Step(Frame);
    Take();
    Destroy(r);
    world.Step(Frame);
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnDestroy"}));
    // Only the component was destroyed, so go can still be used and the scene still counts one
    // object.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this guard every frame would create another object, and the second step's
            // log would hold a further Awake and OnEnable.
            if (done) return;
            done = true;
            AddRecorder(CreateGameObject("late"), "late")->logUpdates = true;
        }
    };
    CreateGameObject("s")->AddComponent<Spawner>();
    world.Step(Frame);
    // Awake and OnEnable run inside the creating call, in the middle of the spawner's Update. The
    // new component gets neither Start nor the Update and LateUpdate of that frame.
    EXPECT_EQ(Take(), (Log{"late.Awake", "late.OnEnable"}));
    world.Step(Frame);  // its first fixed step comes before Start, so it is skipped
    EXPECT_EQ(Take(), (Log{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, SearchesFindInactiveObjectsOnlyWhenAsked) {
    GameObject* root = CreateGameObject("root");
    GameObject* hidden = CreateGameObject("hidden", &root->transform());
    hidden->SetActive(false);
    auto* r = AddRecorder(hidden, "h");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    // The upward search begins at the object itself, so with inactive objects included it finds
    // hidden's own recorder.
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>(true), r);
    AddRecorder(root, "root");
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    // Without the flag the search passes over hidden's own recorder, since hidden is inactive, and
    // goes on to the one on root.
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>(), root->GetComponent<Recorder>());
}

// Searches remember each type's components between changes: every change must show at once.
TEST_F(LifecycleTest, SearchesSeeComponentsAddedAndDestroyedSinceTheLastSearch) {
    GameObject* a = CreateGameObject("a");
    auto* first = AddRecorder(a, "first");
    // This search comes first so that there is a remembered result which the later changes could
    // leave stale.
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{first}));
    GameObject* b = CreateGameObject("b");
    auto* second = AddRecorder(b, "second");
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{first, second}));
    b->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{first}));
    b->SetActive(true);
    Destroy(a);
    // Destroy takes effect at the end of a step, so the step has to come before the search that
    // expects first to be gone.
    world.Step(Frame);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{second}));
    EXPECT_EQ(FindObjectOfType<Recorder>(), second);
}

// Routines -----------------------------------------------------------------------------

struct Blinker : Component {
    // Must be set before Run is started, because Run writes through it without a null check.
    std::vector<std::string>* log = nullptr;
    Routine Run() {
        log->push_back("begin");
        co_await WaitSeconds(0.05f);
        log->push_back("after wait");
        co_await NextFrame();
        log->push_back("after frame");
        co_await Sub();
        log->push_back("end");
    }
    // Awaited by Run, which goes on only when this has finished. A wait of zero seconds still
    // suspends, so "sub" is logged in a later step than the one that began it.
    Routine Sub() {
        co_await WaitSeconds(0);
        log->push_back("sub");
    }
};

TEST_F(LifecycleTest, RoutineWaitsScaledSecondsFramesAndSubRoutines) {
    std::vector<std::string> log;
    auto* b = CreateGameObject("b")->AddComponent<Blinker>();
    b->log = &log;
    auto h = b->StartCoroutine(b->Run());
    // StartCoroutine runs the body up to its first wait, so "begin" is there before any step.
    EXPECT_EQ(log, (Log{"begin"}));
    world.Step(Frame);  // 0.0167
    world.Step(Frame);  // 0.0333
    EXPECT_EQ(log.size(), 1u);
    world.Step(Frame);  // 0.05
    EXPECT_EQ(log.back(), "after wait");
    world.Step(Frame);
    EXPECT_EQ(log.back(), "after frame");  // the zero wait inside Sub resumes later
    world.Step(Frame);
    // The fourth step logged "after frame" and entered Sub. The fifth ends the zero wait, and Run
    // continues in that same step, so "sub" and "end" arrive together.
    EXPECT_EQ(log, (Log{"begin", "after wait", "after frame", "sub", "end"}));
    EXPECT_FALSE(world.routines().IsRunning(h));
}

TEST_F(LifecycleTest, DeactivationAndDestructionStopRoutines) {
    std::vector<std::string> log;
    auto* b = CreateGameObject("b")->AddComponent<Blinker>();
    b->log = &log;
    b->StartCoroutine(b->Run());
    b->gameObject().SetActive(false);
    // Deactivation drops the routine at once; no step is needed first.
    EXPECT_EQ(world.routines().Count(), 0u);
    // Ten frames are about 0.17 s, well past the 0.05 s wait, so a surviving routine would have
    // logged more by now.
    for (int i = 0; i < 10; ++i) world.Step(Frame);
    EXPECT_EQ(log, (Log{"begin"}));
    b->gameObject().SetActive(true);  // reactivation does not revive them
    world.Step(Frame);
    EXPECT_EQ(log, (Log{"begin"}));

    b->StartCoroutine(b->Run());
    Destroy(&b->gameObject());
    // Destruction is deferred, so the count is read after the step that carries it out.
    world.Step(Frame);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(LifecycleTest, StopCoroutineByHandleFromInsideAnotherRoutine) {
    struct Pair : Component {
        int ticks = 0;
        RoutineHandle victim;
        Routine Counter() {
            // Has no exit of its own, so it runs until something stops it from outside.
            for (;;) {
                ++ticks;
                co_await NextFrame();
            }
        }
        Routine Killer() {
            co_await NextFrame();
            StopCoroutine(victim);
        }
    };
    auto* p = CreateGameObject("p")->AddComponent<Pair>();
    // Started before Killer, so on frame 1 Counter resumes first and reaches its second tick
    // before Killer stops it. Left running, it would reach 6: one at the start and one for each of
    // the five steps.
    p->victim = p->StartCoroutine(p->Counter());
    p->StartCoroutine(p->Killer());
    for (int i = 0; i < 5; ++i) world.Step(Frame);
    EXPECT_EQ(p->ticks, 2);  // ran at start and on frame 1, stopped on frame 1 after it
}

}  // namespace
