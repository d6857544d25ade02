#pragma once
// The parameters a character's animation is driven by. Gameplay writes floats, ints, bools and
// triggers by name or by hashed id; the renderer reads them back to pose the procedural
// characters and consumes the triggers it has acted on. Gameplay never waits on animation.
//
// A parameter is created by its first write and keeps the kind of that write; reading a
// parameter nobody wrote gives 0 / false. Hashing a name once and writing by id every frame
// does not allocate: the parameters live in a small flat list searched linearly.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    int id = 0;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // Bool, and Trigger while set
    float velocity = 0;      // per second; the damped writes' SmoothDamp state
};

class Animator : public Component {
    HB_REFLECT(Animator, Component)
public:
    Animator();

    // FNV-1a over the name's bytes, so an id is the same on every platform and in every run.
    // Remembers the name for the debug view, and reports two names that share an id.
    static int StringToHash(std::string_view name);
    // The name an id was hashed from, when StringToHash has seen it; null otherwise.
    static const std::string* NameOfHash(int id);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    // Moves the parameter towards value like Mathf::SmoothDamp with smoothTime dampTime
    // (seconds), keeping the approach speed from call to call.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    void SetInt(int id, int value);
    void SetInt(std::string_view name, int value) { SetInt(StringToHash(name), value); }
    int GetInt(int id) const;
    int GetInt(std::string_view name) const { return GetInt(StringToHash(name)); }

    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    // A trigger stays set until the renderer consumes it or gameplay resets it.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetTrigger(int id) const;
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
    // Whether the trigger was set; clears it, so each firing is acted on once.
    bool ConsumeTrigger(int id);

    // Layer 0 weighs 1 unless set; other layers weigh 0 until set. Weights are clamped to 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int layerCount() const { return static_cast<int>(_layerWeights.size()); }

    // The controller names the set of animations the renderer poses with. Swapping it keeps
    // every parameter value (a victim rising as a monster keeps its state).
    const std::string& controller() const { return _controller; }
    void SetController(std::string name) { _controller = std::move(name); }

    // Every parameter in order of creation, for the renderer and the debug view. Valid until
    // the next write creates a parameter.
    std::span<const AnimatorParameter> parameters() const { return _parameters; }

private:
    const AnimatorParameter* Find(int id) const;
    // The parameter, created with the given kind on first use; null when it already exists
    // with another kind (reported once per parameter).
    AnimatorParameter* FindForWrite(int id, AnimatorParameterKind kind);
    // Reading with the wrong kind: reported, and the caller returns the default.
    const AnimatorParameter* FindForRead(int id, AnimatorParameterKind kind) const;
    void ReportKindMismatch(const AnimatorParameter& p, AnimatorParameterKind used) const;

    std::string _controller;
    std::vector<AnimatorParameter> _parameters;
    std::vector<float> _layerWeights{1.0f};
    // Ids whose kind mismatch has been reported already, so a per-frame mistake logs once.
    mutable std::vector<int> _reportedMismatches;
};

}  // namespace engine

HB_ENUM_NAMES(engine::AnimatorParameterKind, "Float", "Int", "Bool", "Trigger")
