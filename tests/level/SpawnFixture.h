#pragma once
// The enemies' running level with a pool, templates to spawn (enemy stats and nothing else,
// unless a test adds more) and boxes for the player to stand in.
#include <string>
#include <vector>

#include "core/IPooledObject.h"
#include "core/ObjectPooler.h"
#include "enemies/EnemyFixture.h"
#include "platform/object/Scene.h"

namespace hbtest {

// What a pooled enemy does when handed out again, and nothing more: back to full health.
class RevivingMob : public engine::Component, public game::IPooledObject {
    HB_REFLECT(RevivingMob, engine::Component)
public:
    void OnObjectSpawn() override {
        if (auto* s = gameObject().GetComponent<game::EntityStats>()) s->ResetHealth();
    }
};

class SpawnFixture : public enemies_test::EnemyFixture {
protected:
    SpawnFixture() {
        pooler = engine::CreateGameObject("Pooler")->AddComponent<game::ObjectPooler>();
    }

    // A template on the holding scene: an enemy's stats under the given name, revived when
    // the pool hands it out.
    engine::GameObject* Template(const std::string& name, float health = 10) {
        engine::GameObject* t = templates.CreateObject(name);
        auto* s = t->AddComponent<game::EntityStats>();
        SetField(*s, "_type", game::EntityType::Enemy);
        SetField(*s, "_maxHealth", health);
        t->AddComponent<RevivingMob>();
        return t;
    }

    // An inactive object with a trigger box, for a component to be added and configured.
    engine::GameObject* Box(const engine::Vector3& centre, const engine::Vector3& size,
                            const char* name = "Box") {
        engine::GameObject* b = engine::CreateGameObject(name);
        b->SetActive(false);
        b->transform().SetPosition(centre);
        auto* c = b->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = true;
        return b;
    }

    // The active copies of a template, in creation order.
    std::vector<engine::GameObject*> Live(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (game::EntityStats* s : engine::FindObjectsOfType<game::EntityStats>())
            if (s->gameObject().name().starts_with(name) && !s->IsDead())
                out.push_back(&s->gameObject());
        return out;
    }

    engine::Scene templates{"templates", -1, true};
    game::ObjectPooler* pooler = nullptr;
};

}  // namespace hbtest
