/*
 * Gathers the pool tags a scene's components ask for and the tags they provide, and compares the
 * two only once the walk is complete, so a provider may come after its asker. Walk fills both sets
 * through IPoolUser::DescribePools and descends into the templates named there; CheckPoolTags
 * turns unmet requests into content errors. A static initializer registers the check with the
 * engine.
 */
#include "core/PoolTagCheck.h"

#include <set>

#include "core/IPoolUser.h"
#include "core/ObjectPooler.h"
#include "platform/data/SceneData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"

namespace game {

namespace {

struct Asker {
    PoolNeeds::Ask ask;
    std::string object;
    std::string component;
};

struct Walk {
    std::vector<Asker> askers;
    std::set<std::string> provided;
    std::set<const engine::GameObject*> seen;
    bool hasPooler = false;

    void Object(const engine::GameObject& o) {
        for (const auto& c : o.components()) {
            if (dynamic_cast<const ObjectPooler*>(c.get())) hasPooler = true;
            const auto* user = dynamic_cast<const IPoolUser*>(c.get());
            if (!user) continue;
            PoolNeeds needs;
            user->DescribePools(needs);
            const engine::TypeInfo* type = c->GetTypeInfo();
            for (PoolNeeds::Ask& a : needs.asked)
                if (!a.tag.empty())
                    askers.push_back({std::move(a), o.name(), type ? type->name : ""});
            provided.insert(needs.provided.begin(), needs.provided.end());
            // Inserting into seen before descending visits a template once however many components
            // name it, and ends the recursion when two templates name each other.
            for (const engine::GameObject* t : needs.templates)
                if (t && seen.insert(t).second) Hierarchy(*t);
        }
    }
    void Hierarchy(const engine::GameObject& root) {
        Object(root);
        for (const engine::Transform* child : root.transform().children())
            Hierarchy(child->gameObject());
    }
};

}  // namespace

void CheckPoolTags(const engine::Scene& scene, const std::string& file,
                   std::vector<engine::DataError>& errors) {
    Walk walk;
    for (const engine::GameObject* o : scene.objects()) walk.Object(*o);
    std::set<std::pair<std::string, std::string>> reported;  // tag and asker, once each
    for (const Asker& a : walk.askers) {
        // Without a pooler even a provided tag is reported, because there is nothing to hold the
        // pool.
        if (walk.hasPooler && walk.provided.count(a.ask.tag)) continue;
        // One component asking for the same tag through two fields gives a single error, which
        // names the first field.
        if (!reported.insert({a.ask.tag, a.object + "/" + a.component}).second) continue;
        std::string why = walk.hasPooler ? "which no pool of this scene declares (add it to the "
                                           "ObjectPooler's Pools)"
                                         : "but this scene has no ObjectPooler";
        errors.push_back({file, a.object, "", a.component, a.ask.field,
                          "asks for the pool \"" + a.ask.tag + "\", " + why});
    }
}

// Nothing reads this variable; it exists so that its initializer adds the check at program start.
[[maybe_unused]] static const bool registered = engine::AddSceneCheck(CheckPoolTags);

}  // namespace game
