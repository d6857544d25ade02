/*
 * Applies a hit to an ally's health, then raises the damage events and handles death, in that
 * order.
 */
#include "allies/AllyStats.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/services/Trace.h"

namespace game {

HB_REGISTER(AllyStats)

void AllyStats::Reflect(engine::Reflector<AllyStats>&) {}

void AllyStats::TakeDamage(float damage) {
    _currentHealth -= damage;
    engine::Trace::Write("damage", {{"who", gameObject().name()},
                                    {"by", _attackerName},
                                    {"amount", damage},
                                    {"health", _currentHealth}});
    OnDamageTaken.Raise();
    // Compares the single hit with full health, not what is left: at a maximum of 100, two hits of
    // 60 kill without raising this event.
    if (damage >= _maxHealth) OnCritDamageTaken.Raise();
    if (_currentHealth <= 0) Die();
}

}  // namespace game
