#pragma once
// The enemy fixture on a baked floor, with what the roach tests share: the designer fields of
// a roach's state objects, the current state's name, the run of states a roach went through,
// and allies that can be pushed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "enemies/RoachBehaviour.h"
#include "enemies/states/State.h"
#include "platform/navigation/SceneNavMesh.h"

namespace enemies_test {

class RoachFixture : public EnemyFixture {
protected:
    // A designer field of one of the roach's state objects, as a scene would set it.
    template <class V>
    static void SetStateField(engine::Component& c, std::string_view state, std::string_view field,
                              const V& value) {
        const engine::TypeInfo* t = c.GetTypeInfo();
        const engine::FieldInfo* s = t->FindField(state);
        ASSERT_NE(s, nullptr) << "no state field " << state;
        ASSERT_EQ(s->kind, engine::FieldKind::Struct);
        void* member = s->address(t->fromComponent(&c));
        const engine::FieldInfo* f = s->structType()->FindField(field);
        ASSERT_NE(f, nullptr) << "no field " << field << " on " << state;
        *static_cast<V*>(f->address(member)) = value;
    }

    static std::string StateOf(game::RoachBehaviour* roach) {
        const game::AI::State* s = roach->Machine().CurrentState();
        return s ? std::string(s->Name()) : std::string();
    }

    // Steps frames until the roach is in the state (true) or the time is up (false).
    bool RunUntilState(game::RoachBehaviour* roach, std::string_view state, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (StateOf(roach) == state) return true;
            Frames(1);
        }
        return StateOf(roach) == state;
    }

    // The states the roach went through during the time, each run of frames once.
    std::vector<std::string> StatesDuring(game::RoachBehaviour* roach, float seconds) {
        std::vector<std::string> seen{StateOf(roach)};
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            if (StateOf(roach) != seen.back()) seen.push_back(StateOf(roach));
        }
        return seen;
    }

    // An ally whose controller physics takes pushes.
    game::HumanBehaviour* PushableAlly(const Vector3& feet, const char* name = "Ally") {
        engine::GameObject* go = engine::CreateGameObject(name);
        go->SetActive(false);
        go->SetLayer(game::GameConstants::AllyLayerIndex);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = {0, 1, 0};
        auto* stats = go->AddComponent<game::EntityStats>();
        SetField(*stats, "_type", game::EntityType::Player);
        SetField(*stats, "_maxHealth", 100.0f);
        go->AddComponent<game::ControllerPhysics>()->GroundSurface =
            1 << game::GameConstants::SolidLayerIndex;
        auto* h = go->AddComponent<game::HumanBehaviour>();
        go->SetActive(true);
        return h;
    }

    void Bake() { ASSERT_NE(engine::BakeSceneNavMesh(world.scene()), nullptr); }
};

}  // namespace enemies_test
