/*
 * Keeps a character's animation parameters in one flat list, each found by the hash of its name.
 * Setters go through FindForWrite, which creates a missing entry, and getters through FindForRead,
 * which does not; both refuse an entry of another kind through ReportKindMismatch. The table of
 * hashed names is shared by all animators, while the parameters, layer weights and reported
 * mismatches belong to one instance.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <unordered_map>

#include "platform/data/ReflectionBuilder.h"
#include "platform/debug/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

HB_REGISTER(Animator)

void Animator::Reflect(Reflector<Animator>& r) {
    // Only the controller's name is reflected; parameters come into being through writes at run
    // time.
    r.Field("controller", &Animator::_controller);
}

namespace {

// Function-local so that ids hashed during static initialisation of other files find it.
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

}  // namespace

Animator::Animator() {
    // A humanoid writes about a dozen parameters; room for them up front keeps the first
    // frames from growing the list one parameter at a time.
    _parameters.reserve(16);
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, which would make ids depend on
        // whether char is signed on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    const int id = static_cast<int>(hash);
    auto& names = HashNames();
    auto it = names.find(id);
    // The first name seen for an id keeps it. A second, different name is reported but still gets
    // the same id back, so both then reach one parameter.
    if (it == names.end()) {
        names.emplace(id, std::string(name));
    } else if (it->second != name) {
        Log::Errorf(
            "Animator parameters '{}' and '{}' hash to the same id {}; rename one of them, "
            "they would overwrite each other.",
            it->second, name, id);
    }
    return id;
}

const std::string* Animator::NameOfHash(int id) {
    auto& names = HashNames();
    auto it = names.find(id);
    return it == names.end() ? nullptr : &it->second;
}

const AnimatorParameter* Animator::Find(int id) const {
    for (const AnimatorParameter& p : _parameters)
        if (p.id == id) return &p;
    return nullptr;
}

// The returned pointer is good only until another parameter is created, as the list may then move
// in memory. The setters use it at once and do not keep it.
AnimatorParameter* Animator::FindForWrite(int id, AnimatorParameterKind kind) {
    for (AnimatorParameter& p : _parameters) {
        if (p.id != id) continue;
        if (p.kind == kind) return &p;
        ReportKindMismatch(p, kind);
        return nullptr;
    }
    // A new entry starts at 0 / false, so even a ResetTrigger on an unknown id leaves an unset
    // trigger behind.
    AnimatorParameter& p = _parameters.emplace_back();
    p.id = id;
    p.kind = kind;
    return &p;
}

// A missing parameter is normal and gives null silently; only a wrong kind is reported.
const AnimatorParameter* Animator::FindForRead(int id, AnimatorParameterKind kind) const {
    const AnimatorParameter* p = Find(id);
    if (!p) return nullptr;
    if (p->kind != kind) {
        ReportKindMismatch(*p, kind);
        return nullptr;
    }
    return p;
}

void Animator::ReportKindMismatch(const AnimatorParameter& p, AnimatorParameterKind used) const {
    // Checked by id alone: once a parameter has been reported, a later use as yet another wrong
    // kind is not logged either.
    if (std::find(_reportedMismatches.begin(), _reportedMismatches.end(), p.id) !=
        _reportedMismatches.end())
        return;
    _reportedMismatches.push_back(p.id);
    // An id that was never hashed through StringToHash has no name, so its number is printed
    // instead.
    const std::string* name = NameOfHash(p.id);
    Log::Errorf(
        "Animator on '{}': parameter '{}' is of kind {} but was used as kind {}; the call is "
        "ignored. "
        "Use one kind per parameter name.",
        gameObject().name(), name ? *name : std::to_string(p.id), EnumName(p.kind), EnumName(used));
}

void Animator::SetFloat(int id, float value) {
    if (AnimatorParameter* p = FindForWrite(id, AnimatorParameterKind::Float)) {
        p->floatValue = value;
        // A jump ends any damped approach; a later damped write starts from rest.
        p->velocity = 0;
    }
}

// The first damped write creates the parameter at 0 and moves from there towards value, rather
// than starting at value. The velocity kept in the parameter carries the motion on to the next
// call.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (AnimatorParameter* p = FindForWrite(id, AnimatorParameterKind::Float))
        p->floatValue = Mathf::SmoothDamp(p->floatValue, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(int id) const {
    const AnimatorParameter* p = FindForRead(id, AnimatorParameterKind::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetInt(int id, int value) {
    if (AnimatorParameter* p = FindForWrite(id, AnimatorParameterKind::Int)) p->intValue = value;
}

int Animator::GetInt(int id) const {
    const AnimatorParameter* p = FindForRead(id, AnimatorParameterKind::Int);
    return p ? p->intValue : 0;
}

void Animator::SetBool(int id, bool value) {
    if (AnimatorParameter* p = FindForWrite(id, AnimatorParameterKind::Bool)) p->boolValue = value;
}

bool Animator::GetBool(int id) const {
    const AnimatorParameter* p = FindForRead(id, AnimatorParameterKind::Bool);
    return p && p->boolValue;
}

void Animator::SetTrigger(int id) {
    if (AnimatorParameter* p = FindForWrite(id, AnimatorParameterKind::Trigger))
        p->boolValue = true;
}

void Animator::ResetTrigger(int id) {
    if (AnimatorParameter* p = FindForWrite(id, AnimatorParameterKind::Trigger))
        p->boolValue = false;
}

bool Animator::GetTrigger(int id) const {
    const AnimatorParameter* p = FindForRead(id, AnimatorParameterKind::Trigger);
    return p && p->boolValue;
}

// Searches the list itself instead of using FindForWrite, so polling for a trigger nobody has set
// does not create a parameter.
bool Animator::ConsumeTrigger(int id) {
    for (AnimatorParameter& p : _parameters) {
        if (p.id != id) continue;
        if (p.kind != AnimatorParameterKind::Trigger) {
            ReportKindMismatch(p, AnimatorParameterKind::Trigger);
            return false;
        }
        // The value is taken before it is cleared; a second call before the next SetTrigger
        // returns false.
        const bool set = p.boolValue;
        p.boolValue = false;
        return set;
    }
    return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
    HB_ASSERT(layer >= 0, "Animator layers are numbered from 0.");
    // Keeps a negative layer from indexing the vector where the assert does not stop the program.
    if (layer < 0) return;
    // Layers skipped over get weight 0: setting layer 3 first on a new animator gives weights 1,
    // 0, 0 and the new one. Growing also raises layerCount.
    if (layer >= static_cast<int>(_layerWeights.size())) _layerWeights.resize(layer + 1, 0.0f);
    _layerWeights[layer] = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layerWeights.size())) return 0.0f;
    return _layerWeights[layer];
}

}  // namespace engine
