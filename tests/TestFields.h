#pragma once
// Sets a designer field by its data name, as a scene file would, before the object's hooks
// run: tests build objects the way the loader does.
#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

#include "platform/data/Reflection.h"
#include "platform/object/GameObject.h"

namespace hbtest {

template <class V>
void SetField(engine::Component& c, std::string_view name, const V& value) {
    const engine::TypeInfo* t = c.GetTypeInfo();
    ASSERT_NE(t, nullptr) << "component type not registered";
    const engine::FieldInfo* f = t->FindField(name);
    ASSERT_NE(f, nullptr) << "no field " << name << " on " << t->name;
    void* member = f->address(t->fromComponent(&c));
    if constexpr (std::is_enum_v<V> || std::is_arithmetic_v<V>) {
        if (f->kind == engine::FieldKind::Enum) {
            f->setEnum(member, static_cast<int>(value));
            return;
        }
    }
    *static_cast<V*>(member) = value;
}

// Adds a component to an inactive holder, sets fields, then activates: Awake sees the fields.
template <class T, class F>
T* AddConfigured(engine::GameObject* go, F&& configure) {
    bool wasActive = go->activeSelf();
    go->SetActive(false);
    T* c = go->template AddComponent<T>();
    configure(*c);
    go->SetActive(wasActive);
    return c;
}

}  // namespace hbtest
