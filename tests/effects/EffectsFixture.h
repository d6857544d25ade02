#pragma once
// The combat ground with a level pool and helpers for effect templates: a template is an
// inactive object the pool copies; a spawn recorder counts how often the pool hands out
// each copy.
#include <gtest/gtest.h>

#include <string>

#include "combat/CombatFixture.h"
#include "core/IPooledObject.h"
#include "core/ObjectPooler.h"

namespace effects_test {

using namespace combat_test;
using engine::Vector3;

class SpawnRecorder : public engine::Component, public game::IPooledObject {
    HB_REFLECT(SpawnRecorder, engine::Component)
public:
    void OnObjectSpawn() override { ++total; }
    static inline int total = 0;
};

class EffectsFixture : public CombatFixture {
protected:
    EffectsFixture() {
        Floor();
        SpawnRecorder::total = 0;
        pool = engine::CreateGameObject("Pooler")->AddComponent<game::ObjectPooler>();
    }
    // An inactive template named name; with record, the pool's hand-outs of it are counted.
    engine::GameObject* Template(const char* name, bool record = true) {
        engine::GameObject* t = engine::CreateGameObject(name);
        t->SetActive(false);
        if (record) t->AddComponent<SpawnRecorder>();
        return t;
    }
    int ActiveCopies(const std::string& tag) const {
        int n = 0;
        for (engine::Transform* c : pool->transform().children())
            if (c->gameObject().name().rfind(tag, 0) == 0 && c->gameObject().activeSelf()) ++n;
        return n;
    }

    game::ObjectPooler* pool;
};

}  // namespace effects_test
