#pragma once
// Whether the purely visual effects are shown: particles, decals, trails, and whatever the game
// spawns only to be seen (blood, gore pieces, tracers). Switched off, particle systems emit
// nothing and drop what they hold, decals and trails are not drawn, and the game spawns none
// of those objects. Nothing the game decides may depend on them, so a run plays the same
// either way (effects draw their chances from Random::EffectScope for the same reason).
namespace engine {

class VisualEffects {
public:
    VisualEffects() = delete;

    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool on) { _enabled = on; }

private:
    static inline bool _enabled = true;
};

}  // namespace engine
