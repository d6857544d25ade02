#pragma once
// A weapon in a holder's hand. Its hit query decides which damageable objects a shot reaches;
// variants (bat, rocket, laser ...) override the query. It never applies damage itself
// except where a variant adds its own (splash, side bolts, chains).
#include <optional>
#include <vector>

#include "combat/ShootResult.h"
#include "combat/WeaponData.h"
#include "economy/UsableWeapon.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace game {

class EntityBehaviour;
class ITakeDamage;
class ShootingBehaviour;

// Objects a shot must damage, in the weapon's order; none when there is nothing to damage.
using DamageList = std::optional<std::vector<ITakeDamage*>>;

class WeaponObject : public engine::Component {
    HB_REFLECT(WeaponObject, engine::Component)
public:
    // The single-ray weapons reach this far.
    static constexpr float RayLength = 25;

    engine::Event<> OnShoot;
    engine::Event<> OnPreShoot;
    game::ShootResult ShootResult;

    EntityBehaviour* Owner() const { return _owner.get(); }
    ShootingBehaviour* Shooting() const { return _shooting.get(); }
    const WeaponData* Data() const { return _data; }
    // The muzzle; the weapon's own transform when the designer set none.
    engine::Transform& ShootPoint() const;
    UsableWeapon Weapon() const { return _weapon; }

    void Equip(EntityBehaviour* owner, ShootingBehaviour* shooting);
    void Unequip();
    // Raises OnShoot; for designer-bound events (the shooting component raises it itself).
    void Shoot() { OnShoot.Raise(); }
    virtual void TriggerPreShoot(const game::ShootResult& result);
    // The hit query; always fills result.
    virtual DamageList GetEnemiesToDamage(const engine::Vector3& startPoint,
                                          const engine::Vector3& direction, int shootingMask,
                                          game::ShootResult& result);

    void SetData(const WeaponData* data) { _data = data; }

protected:
    // The end point recorded for a ray that hits nothing: on the line of fire, at its length.
    static engine::Vector3 MissPoint(const engine::Vector3& start, const engine::Vector3& direction,
                                     float length);
    // One ray of RayLength: the struck damageable object when it counts as hit (not this
    // weapon, health not below 0), else none. Always fills result; a miss ends on the line
    // of fire.
    // The first collider along the ray within length, and the damageable object on it (none
    // for scenery); nothing for a miss or a zero direction.
    struct RayHit {
        engine::Vector3 point;
        ITakeDamage* struck = nullptr;
    };
    static std::optional<RayHit> CastRay(const engine::Vector3& start,
                                         const engine::Vector3& direction, float length, int mask);
    // A struck object counts as hit when it is not this weapon and its health is not below 0.
    bool CountsAsHit(ITakeDamage* struck);
    DamageList CastSingleRay(const engine::Vector3& startPoint, const engine::Vector3& direction,
                             int shootingMask, game::ShootResult& result);

    const WeaponData* _data = nullptr;
    engine::Ref<engine::GameObject> _shootPoint;
    UsableWeapon _weapon = UsableWeapon::Rifle;
    engine::Ref<EntityBehaviour> _owner;
    engine::Ref<ShootingBehaviour> _shooting;
};

// The damageable component on an object, if any.
ITakeDamage* FindTakeDamage(engine::GameObject& object);

}  // namespace game
