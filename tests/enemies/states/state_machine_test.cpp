/*
 * Checks which state changes the machine accepts, the order in which hooks run, and what the
 * label, the trace and the debug view report. Probe states append their hooks to a shared log, and
 * the callbacks a test sets on them ask for changes from inside a phase, so the log afterwards
 * shows what took effect. The rule behind many of the cases is that an accepted change blocks
 * further ones until a later phase reopens the way. The first fixture needs no world because its
 * states have no entity; the last one puts the machine on a game object with a name and a
 * position.
 */
#include "enemies/states/StateMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "enemies/states/IStateMachineOwner.h"
#include "enemies/states/InterruptedState.h"
#include "enemies/states/StateGroup.h"
#include "entities/EntityBehaviour.h"
#include "platform/debug/DebugDraw.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/Trace.h"

// The label shows namespace-qualified class names, so the probes live where real states do.
namespace game::AI {

// Records its hooks in a shared log and runs scripted actions from them.
class ProbeState : public State {
public:
    // The log is held by reference and has to outlive the probe, so tests declare it first.
    ProbeState(std::string name, std::vector<std::string>& log)
        : _name(std::move(name)), _log(log) {}
    std::string_view Name() const override { return _name; }
    void Enter() override { Note("enter"); }
    void LogicUpdate() override {
        // The hook is noted before the callback runs, so a change made in the callback appears
        // after it: "A.logic", then "A.exit".
        Note("logic");
        if (onLogic) onLogic();
    }
    void PhysicsUpdate() override { Note("physics"); }
    void Transition() override {
        Note("transition");
        if (onTransition) onTransition();
    }
    void Exit() override { Note("exit"); }

    std::function<void()> onLogic, onTransition;

private:
    // Entries take the form name, dot, hook, as in "B.enter". Expected logs must match that text
    // exactly.
    void Note(const char* hook) { _log.push_back(_name + "." + hook); }
    std::string _name;
    std::vector<std::string>& _log;
};

class ProbeInterruptedState : public InterruptedState {
public:
    std::string_view Name() const override { return "Interrupted"; }
    // The own check runs even when the base transition has already led the group to leave. That
    // makes both ask for a change in one phase, and the machine has to pick the winner.
    void Transition() override {
        InterruptedState::Transition();
        if (onOwnCheck) onOwnCheck();
    }
    std::function<void()> onOwnCheck;
};

class ProbeGroup : public StateGroup {
public:
    // A null leaveTo means the group stays and reports false. Otherwise it changes state first and
    // then reports true. The count rises in both cases, so a test can tell that the group was
    // asked.
    bool CheckConditions() override {
        ++checks;
        if (!leaveTo) return false;
        _stateMachine->ChangeState(leaveTo);
        return true;
    }
    State* leaveTo = nullptr;
    int checks = 0;
};

}  // namespace game::AI

namespace {

using game::AI::ProbeGroup;
using game::AI::ProbeInterruptedState;
using game::AI::ProbeState;
using game::AI::StateMachine;
using Log = std::vector<std::string>;

class StateMachineTest : public ::testing::Test {
protected:
    // A and B share the group while C has none, which gives the label and group tests both kinds.
    // Initialize enters A, so the log is cleared last and each test starts with A current and an
    // empty log.
    StateMachineTest() : a("A", log), b("B", log), c("C", log) {
        a.Initialize(nullptr, &machine, &group);
        b.Initialize(nullptr, &machine, &group);
        c.Initialize(nullptr, &machine, nullptr);
        group.Initialize(&machine, nullptr, &a);
        for (auto* s : {&a, &b, &c}) machine.AddState(s);
        machine.Initialize(&a);
        log.clear();
    }

    // Members are built in declaration order, so the log, machine and group exist before the
    // states that refer to them.
    Log log;
    StateMachine machine;
    ProbeGroup group;
    ProbeState a, b, c;
};

TEST_F(StateMachineTest, TheFirstChangeOfAPhaseWinsAndTheSecondTargetIsNeverEntered) {
    a.onTransition = [&] {
        machine.ChangeState(&b);
        // This call and the next are dropped without running a hook: the log has no second exit,
        // and neither C nor A is entered.
        machine.ChangeState("C");
        machine.ChangeState(&a);
    };
    machine.TransitionUpdate();
    EXPECT_EQ(machine.CurrentState(), &b);
    EXPECT_EQ(log, (Log{"A.transition", "A.exit", "B.enter"}));
    EXPECT_TRUE(machine.StateChangedRecently());
}

TEST_F(StateMachineTest, ALogicChangeAndATransitionChangeOfOneFrameBothTakeEffectInOrder) {
    // The logic phase moves A to B, so physics and transition already run on B in the same frame.
    // The block left by the first change is gone by the transition phase, which lets B move on to
    // C.
    a.onLogic = [&] { machine.ChangeState("B"); };
    b.onTransition = [&] { machine.ChangeState("C"); };
    machine.LogicUpdate();
    machine.PhysicsUpdate();
    machine.TransitionUpdate();
    EXPECT_EQ(machine.CurrentState(), &c);
    EXPECT_EQ(log, (Log{"A.logic", "A.exit", "B.enter", "B.physics", "B.transition", "B.exit",
                        "C.enter"}));
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateExitsAndReEntersIt) {
    // The change is accepted straight after the fixture's Initialize, so entering the first state
    // does not block the next change.
    machine.ChangeState(&a);
    EXPECT_EQ(machine.CurrentState(), &a);
    EXPECT_EQ(log, (Log{"A.exit", "A.enter"}));
}

TEST_F(StateMachineTest, AnEventBetweenPhasesObeysTheFlagTheLastPhaseLeft) {
    a.onTransition = [&] { machine.ChangeState(&b); };
    machine.TransitionUpdate();
    // An event handler of the entity, after the phase and before the next one begins.
    machine.ChangeState(&c);
    EXPECT_EQ(machine.CurrentState(), &b);
    // A phase that changed nothing leaves the way open.
    machine.LogicUpdate();
    machine.ChangeState(&c);
    EXPECT_EQ(machine.CurrentState(), &c);
}

// Initialize works as a fresh start: B is entered, but A gets no exit hook, unlike in ChangeState.
TEST_F(StateMachineTest, InitializeEntersTheNewStateWithoutExitingTheOldOne) {
    machine.Initialize(&b);
    EXPECT_EQ(machine.CurrentState(), &b);
    EXPECT_EQ(log, (Log{"B.enter"}));
}

TEST_F(StateMachineTest, TheLabelShowsTheGroupAndTheStateByQualifiedClassName) {
    EXPECT_EQ(machine.CurrentStateName, "") << "empty until the first logic update";
    machine.LogicUpdate();
    // The label is built from class names, not from Name(): the state is called "A" but shows as
    // ProbeState, with its group in front.
    EXPECT_EQ(machine.CurrentStateName, "AI.ProbeGroup.AI.ProbeState");
    // A change made during the logic update shows at once; a state without a group shows
    // only its own name.
    a.onLogic = [&] { machine.ChangeState(&c); };
    // A is already current, so this re-enters it and blocks further changes. The logic update
    // reopens the way before A's callback asks for C.
    machine.ChangeState(&a);
    machine.LogicUpdate();
    EXPECT_EQ(machine.CurrentStateName, "AI.ProbeState");
}

TEST_F(StateMachineTest, AGroupMovesByNameAndRunsItsStartState) {
    machine.ChangeState(&c);
    // The change to C would block the group's own change, so an empty logic update comes first.
    // The same is done again before the move to B.
    machine.LogicUpdate();
    group.Run();
    EXPECT_EQ(machine.CurrentState(), &a);
    machine.LogicUpdate();
    group.ChangeState("B");
    EXPECT_EQ(machine.CurrentState(), &b);
}

TEST(StateMachineRules, AnInterruptedStateLetsItsGroupDecideFirst) {
    Log log;
    StateMachine machine;
    ProbeGroup group;
    ProbeInterruptedState interrupted;
    ProbeState idle("Idle", log), own("Own", log);
    interrupted.Initialize(nullptr, &machine, &group);
    idle.Initialize(nullptr, &machine, nullptr);
    own.Initialize(nullptr, &machine, &group);
    group.Initialize(&machine, nullptr, &interrupted);
    // The list type is spelled out because the pointers have different types, from which auto
    // could not deduce one element type.
    for (game::AI::State* s : std::initializer_list<game::AI::State*>{&interrupted, &idle, &own})
        machine.AddState(s);
    machine.Initialize(&interrupted);
    interrupted.onOwnCheck = [&] { machine.ChangeState(&own); };

    // The group has nothing to say: the state's own change goes through.
    machine.TransitionUpdate();
    EXPECT_EQ(group.checks, 1);
    EXPECT_EQ(machine.CurrentState(), &own);

    // The group leaves (say, the target is lost): its change wins over the state's own.
    machine.Initialize(&interrupted);
    // Now both ask in one phase: the group moves to idle, then the own check asks for own and is
    // ignored because the first change won.
    group.leaveTo = &idle;
    machine.TransitionUpdate();
    EXPECT_EQ(group.checks, 2);
    EXPECT_EQ(machine.CurrentState(), &idle);
}

TEST(StateMachineRules, ANameRegisteredTwiceOrUnknownStopsWithTheRule) {
    Log log;
    StateMachine machine;
    ProbeState first("Same", log), second("Same", log);
    machine.AddState(&first);
    // A death test runs its statement in a child process, so the failed registration leaves this
    // machine as it was and the test can go on with the first state.
    EXPECT_DEATH(machine.AddState(&second), "once per machine");
    EXPECT_DEATH(machine.ChangeState(&first), "only after Initialize");
    machine.Initialize(&first);
    EXPECT_DEATH(machine.ChangeState("Missing"), "registered state");
}

// An entity that thinks with a machine of two states, for the trace and the debug view.
class Thinker : public game::EntityBehaviour, public game::AI::IStateMachineOwner {
public:
    const StateMachine& Machine() const override { return machine; }
    StateMachine machine;
};

class StateMachineWorldTest : public ::testing::Test {
protected:
    // The capsule is 0.6 high with its centre at 0.3, so its top is 0.6 above the feet; the debug
    // view test relies on that. Neither state is entered here, which leaves Initialize to the
    // tests.
    StateMachineWorldTest() : idle("Idle", log), chase("Chase", log) {
        engine::GameObject* go = engine::CreateGameObject("Roach 7");
        go->transform().SetPosition({3, 0, 4});
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->height = 0.6f;
        cc->center = {0, 0.3f, 0};
        thinker = go->AddComponent<Thinker>();
        idle.Initialize(thinker, &thinker->machine, nullptr);
        chase.Initialize(thinker, &thinker->machine, nullptr);
        thinker->machine.AddState(&idle);
        thinker->machine.AddState(&chase);
    }

    engine::World world;
    Log log;
    ProbeState idle, chase;
    Thinker* thinker = nullptr;
};

TEST_F(StateMachineWorldTest, EveryChangeWritesAStateRowNamingTheOwnerAndBothStates) {
    hbtest::TempDataDir data;
    std::filesystem::create_directories(data.Path());
    // The trace opens before Initialize so that entering the first state is recorded too, and
    // closes before the file is read back.
    engine::Trace::Open(data.Path() / "trace.jsonl");
    thinker->machine.Initialize(&idle);
    thinker->machine.ChangeState("Chase");
    thinker->machine.ChangeState("Idle");  // same phase: ignored, so no row
    engine::Trace::Close();

    std::vector<std::vector<std::string>> rows;
    for (const engine::TraceRecord& r : engine::Trace::ReadFile(data.Path() / "trace.jsonl")) {
        if (r.Event() != "state") continue;
        std::vector<std::string> row;
        for (const char* key : {"who", "from", "to"})
            row.push_back(std::get<std::string>(r.Find(key)->value()));
        rows.push_back(row);
    }
    using Rows = std::vector<std::vector<std::string>>;
    // The first entry has no previous state, so its "from" is empty. The ignored change back to
    // Idle leaves two rows, not three.
    EXPECT_EQ(rows, (Rows{{"Roach 7", "", "Idle"}, {"Roach 7", "Idle", "Chase"}}));
}

TEST_F(StateMachineWorldTest, TheDebugViewWritesTheStateOverItsOwner) {
    thinker->machine.Initialize(&idle);
    // The label text stays empty until a logic update has run, so the view would have no state
    // name to show without this step.
    thinker->machine.LogicUpdate();
    engine::DebugDraw::SetEnabled(true);
    engine::DebugDraw::RunProviders();
    const engine::DebugText* label = nullptr;
    for (const engine::DebugText& t : engine::DebugDraw::Texts())
        if (t.text == "AI.ProbeState") label = &t;
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->position.x, 3);
    EXPECT_FLOAT_EQ(label->position.z, 4);
    EXPECT_GT(label->position.y, 0.6f) << "over the capsule's top";
    // The switch is static and outlasts the fixture, so it is turned off again for later tests.
    engine::DebugDraw::SetEnabled(false);
}

}  // namespace
