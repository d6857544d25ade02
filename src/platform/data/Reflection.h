#pragma once
// Descriptions of the designer fields and event-callable methods of components, data assets
// and plain data records. Each class names its fields once, in a static Reflect method:
//
//   class Door : public engine::Component {
//       HB_REFLECT(Door, engine::Component)
//   public:
//       void Open();
//   private:
//       float _speed = 2;  // units per second
//   };
//   // Door.cpp
//   HB_REGISTER(Door)
//   void Door::Reflect(engine::Reflector<Door>& r) {
//       r.Field(HB_FIELD(_speed));
//       r.Method(HB_METHOD(Open));
//   }
//
// The data loader, the validator and Instantiate work only through these descriptions.
// This header is light; the templates that build descriptions live in ReflectionBuilder.h,
// which only .cpp files include.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/data/Reflected.h"
#include "platform/math/Vector.h"
#include "platform/object/Object.h"

namespace engine {

class Component;
class GameObject;
class Asset;
template <class T>
class Reflector;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    ObjectRef,     // Ref<GameObject>: "@id" or "prefab:Name"
    ComponentRef,  // Ref<T> for a component type T: "@id" (its first T) or "prefab:Name"
    AssetRef,      // const T* for an asset type T: "asset:folder/Name"
    SceneEvent,    // designer-bound callbacks
    Struct,        // a plain record with its own Reflect
    List,          // std::vector of any of the above
};
std::string_view ToString(FieldKind kind);

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view name) const;
};

// The argument a scene-event binding passes to its method.
using EventArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Calls the method on an instance given as a pointer to the describing type.
    std::function<void(void*, const EventArg&)> invoke;
};

struct TypeInfo;

// How to reach one field's storage and what is in it. `address` takes a pointer to an
// instance of the describing type (see TypeInfo::fromComponent / fromAsset).
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::function<void*(void*)> address;
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum: names and values.
    const EnumInfo* enumInfo = nullptr;
    void (*setEnum)(void* member, int value) = nullptr;
    int (*getEnum)(const void* member) = nullptr;
    // ComponentRef / AssetRef: the referenced type (looked up lazily, registration order free).
    const TypeInfo* (*targetType)() = nullptr;
    bool (*setComponent)(void* member, Component* target) = nullptr;  // false: wrong type
    Component* (*getComponent)(const void* member) = nullptr;
    bool (*setAsset)(void* member, const Asset* target) = nullptr;
    const Asset* (*getAsset)(const void* member) = nullptr;
    // Struct: the record's description (its fields take a pointer to the record).
    const TypeInfo* (*structType)() = nullptr;
    // List: element description (address is the identity) and vector operations.
    std::shared_ptr<FieldInfo> element;
    std::size_t (*listSize)(const void* member) = nullptr;
    void (*listResize)(void* member, std::size_t n) = nullptr;
    void* (*listAt)(void* member, std::size_t i) = nullptr;
};

struct TypeInfo {
    enum class Category { Component, Asset, Struct };
    std::string name;
    Category category = Category::Component;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // the base's fields first
    std::vector<MethodInfo> methods;

    std::function<std::unique_ptr<Component>()> createComponent;  // none when abstract
    std::function<std::unique_ptr<Asset>()> createAsset;
    // A pointer to the described type inside the given object, or null when it is not one.
    std::function<void*(Component*)> fromComponent;
    std::function<void*(const Asset*)> fromAsset;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
};

// The registry of named types (components, assets and records).
namespace Types {
bool Register(const TypeInfo& type);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
}  // namespace Types

template <class T>
const TypeInfo& TypeOf();

}  // namespace engine

#define HB_REFLECT(Class, Base)                             \
public:                                                     \
    using ReflectBase = Base;                               \
    static constexpr const char* ReflectName = #Class;      \
    static void Reflect(::engine::Reflector<Class>& r);     \
    const ::engine::TypeInfo* GetTypeInfo() const override; \
                                                            \
private:

// For plain records (no virtual functions) used as struct or list fields.
#define HB_REFLECT_STRUCT(Class)                       \
    using ReflectBase = void;                          \
    static constexpr const char* ReflectName = #Class; \
    static void Reflect(::engine::Reflector<Class>& r);

#define HB_CONCAT_INNER(a, b) a##b
#define HB_CONCAT(a, b) HB_CONCAT_INNER(a, b)

// In the class's .cpp file, inside its namespace.
#define HB_REGISTER(Class)                                                  \
    const ::engine::TypeInfo* Class::GetTypeInfo() const {                  \
        return &::engine::TypeOf<Class>();                                  \
    }                                                                       \
    [[maybe_unused]] static const bool HB_CONCAT(hbRegistered_, __LINE__) = \
        ::engine::Types::Register(::engine::TypeOf<Class>());

#define HB_REGISTER_STRUCT(Class)                                           \
    [[maybe_unused]] static const bool HB_CONCAT(hbRegistered_, __LINE__) = \
        ::engine::Types::Register(::engine::TypeOf<Class>());
