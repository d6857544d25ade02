/*
 * Builds, for a class T, a TypeInfo table whose fields and methods can be used through void
 * pointers. TypeOf<T> makes the table on its first call: it sets the category and any factory,
 * copies the base's entries, then passes a Reflector to T::Reflect, whose Field and Method calls
 * add to them. Field leaves the kind and value operations to DescribeValue, which picks a branch
 * at compile time from the member's type. A pointer given to a field's address or a method's
 * invoke must already point at a T, since those casts are unchecked.
 */
#pragma once
// The templates behind Reflect methods. Include only from .cpp files.
#include <type_traits>

#include "platform/data/Asset.h"
#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/SceneEvent.h"

// A member named after itself, so that the data name and the member cannot drift apart:
// r.Field(HB_FIELD(_attackRadius)) describes the field "_attackRadius". The Reflect method's
// parameter must be called r. Members whose data name differs keep the explicit form.
#define HB_FIELD(member) #member, &std::remove_reference_t < decltype(r)> ::Class::member
// The same name and pointer pair serves a method, since &Class::member is also valid for a member
// function. An overloaded name does not work, because Reflector::Method could not deduce which
// signature is meant.
#define HB_METHOD(method) HB_FIELD(method)

namespace engine {

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T, class = void>
struct HasEnumNames : std::false_type {};
// Viable only when EnumNames<T>::names exists; otherwise substitution fails quietly and the false
// primary template is used.
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};
template <class T, class = void>
struct IsReflectedStruct : std::false_type {};
// Taking the address needs Reflect to be a single, non-template function. ReflectBase must be
// void, so a struct that names a reflected base does not count and ends at the last static_assert
// of DescribeValue.
template <class T>
struct IsReflectedStruct<T, std::void_t<decltype(&T::Reflect), typename T::ReflectBase>>
    : std::bool_constant<std::is_same_v<typename T::ReflectBase, void>> {};

template <class... A>
struct FirstArg {
    using type = void;
};
// Dropping const and the reference makes a const std::string& parameter count as std::string. An
// empty pack gets void from the primary template.
template <class A0>
struct FirstArg<A0> {
    using type = std::remove_cvref_t<A0>;
};

template <class E>
const EnumInfo& EnumInfoOf() {
    static const EnumInfo info = [] {
        EnumInfo e;
        e.name = std::string(EnumNames<E>::typeName);
        int v = 0;
        // Values are numbered by position from 0, so the third name gets 2. The names must
        // therefore follow the enumerators in order, without gaps.
        for (std::string_view n : EnumNames<E>::names) e.members.emplace_back(std::string(n), v++);
        return e;
    }();
    return info;
}

// Fields store this function instead of calling TypeOf at once. Two types that refer to each other
// would otherwise re-enter TypeOf while its static is still being initialised, which is undefined
// behaviour.
template <class T>
const TypeInfo* TypeOfPtr() {
    return &TypeOf<T>();
}

// Fills the kind and value operations of a field whose storage has type M.
template <class M>
void DescribeValue(FieldInfo& f) {
    f.copy = [](void* dst, const void* src) {
        *static_cast<M*>(dst) = *static_cast<const M*>(src);
    };
    // The scalar tests want the exact type: a double or an unsigned member matches no branch and
    // is rejected at compile time.
    if constexpr (std::is_same_v<M, bool>) {
        f.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int>) {
        f.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<M, float>) {
        f.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        f.kind = FieldKind::String;
    } else if constexpr (std::is_enum_v<M>) {
        static_assert(HasEnumNames<M>::value, "Give the enumeration its names with HB_ENUM_NAMES.");
        f.kind = FieldKind::Enum;
        f.enumInfo = &EnumInfoOf<M>();
        // The number is cast without a check against the names, so the caller must pass a valid
        // value.
        f.setEnum = [](void* m, int v) { *static_cast<M*>(m) = static_cast<M>(v); };
        f.getEnum = [](const void* m) { return static_cast<int>(*static_cast<const M*>(m)); };
    } else if constexpr (std::is_same_v<M, Vector2>) {
        f.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<M, Vector3>) {
        f.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        f.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<M, Color>) {
        f.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<M, Ref<GameObject>>) {
        // Must come before the general Ref branch, which asserts that its target derives from
        // Component.
        f.kind = FieldKind::ObjectRef;
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        static_assert(std::is_base_of_v<Component, T>,
                      "Ref fields point at objects or components.");
        f.kind = FieldKind::ComponentRef;
        f.targetType = &TypeOfPtr<T>;
        // Null clears the reference and counts as success. A component of the wrong type gives
        // false and leaves the member untouched.
        f.setComponent = [](void* m, Component* c) {
            T* t = c ? dynamic_cast<T*>(c) : nullptr;
            if (c && !t) return false;
            *static_cast<M*>(m) = Ref<T>(t);
            return true;
        };
        f.getComponent = [](const void* m) -> Component* {
            return static_cast<const M*>(m)->get();
        };
    } else if constexpr (std::is_pointer_v<M> &&
                         std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<M>>>) {
        using T = std::remove_cv_t<std::remove_pointer_t<M>>;
        f.kind = FieldKind::AssetRef;
        f.targetType = &TypeOfPtr<T>;
        // Follows the same contract as setComponent. The const_cast gives back M's own constness,
        // so the member may be a T* or a const T*.
        f.setAsset = [](void* m, const Asset* a) {
            const T* t = a ? dynamic_cast<const T*>(a) : nullptr;
            if (a && !t) return false;
            *static_cast<M*>(m) = const_cast<M>(t);
            return true;
        };
        f.getAsset = [](const void* m) -> const Asset* { return *static_cast<const M*>(m); };
    } else if constexpr (std::is_same_v<M, SceneEvent>) {
        f.kind = FieldKind::SceneEvent;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        f.kind = FieldKind::List;
        f.element = std::make_shared<FieldInfo>();
        f.element->name = f.name;
        // listAt already returns the address of the element, so the element's own address step
        // passes the pointer through.
        f.element->address = [](void* p) { return p; };
        // Recursion gives the element its own kind and operations, which also makes lists of lists
        // work.
        DescribeValue<E>(*f.element);
        f.listSize = [](const void* m) { return static_cast<const M*>(m)->size(); };
        f.listResize = [](void* m, std::size_t n) { static_cast<M*>(m)->resize(n); };
        // The index is not checked, and a later listResize may reallocate and invalidate the
        // returned pointer.
        f.listAt = [](void* m, std::size_t i) -> void* { return &(*static_cast<M*>(m))[i]; };
    } else if constexpr (IsReflectedStruct<M>::value) {
        f.kind = FieldKind::Struct;
        f.structType = &TypeOfPtr<M>;
    } else {
        // The condition depends on M, so it fails only when this branch is instantiated and not
        // whenever the header is read.
        static_assert(sizeof(M) == 0, "This member type cannot be a designer field.");
    }
}

// Maps the parameter type to the kind of argument a caller has to supply. Both string types give
// String, because Method serves either from a stored std::string.
template <class R, class... A>
constexpr ArgKind ArgKindOf() {
    if constexpr (sizeof...(A) == 0) {
        return ArgKind::None;
    } else {
        using P = typename FirstArg<A...>::type;
        if constexpr (std::is_same_v<P, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_same_v<P, int>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<P, float>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
            return ArgKind::String;
        else if constexpr (std::is_same_v<P, GameObject*>)
            return ArgKind::Object;
        else
            static_assert(
                sizeof(P) == 0,
                "Event methods take nothing, or one bool, int, float, string or GameObject*.");
    }
}

}  // namespace detail

template <class T>
class Reflector {
public:
    using Class = T;

    explicit Reflector(TypeInfo& info) : _info(info) {}

    template <class M, class C>
    Reflector& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "The member must belong to this class or a base.");
        FieldInfo f;
        f.name = std::move(name);
        // The member pointer is captured, so one description works for any instance of T. C may be
        // a base of T.
        f.address = [member](void* p) -> void* { return &(static_cast<T*>(p)->*member); };
        detail::DescribeValue<M>(f);
        Add(std::move(f));
        return *this;
    }

    // The pointer type has no const qualifier, so a const method does not match. Whatever the
    // method returns is discarded when it is invoked.
    template <class C, class R, class... A>
    Reflector& Method(std::string name, R (C::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "Event methods take at most one argument.");
        MethodInfo m;
        m.name = std::move(name);
        m.arg = detail::ArgKindOf<R, A...>();
        // std::get picks the stored value by type, so the EventArg must hold the type that m.arg
        // announces.
        m.invoke = [method](void* p, const EventArg& arg) {
            T* self = static_cast<T*>(p);
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                (self->*method)();
            } else {
                using P = typename detail::FirstArg<A...>::type;
                if constexpr (std::is_same_v<P, std::string_view>)
                    (self->*method)(std::get<std::string>(arg));
                else if constexpr (std::is_same_v<P, GameObject*>)
                    (self->*method)(std::get<Ref<GameObject>>(arg).get());
                else
                    (self->*method)(std::get<P>(arg));
            }
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

private:
    // Replacing in place keeps the names unique and the order stable: if the base gives a, b and
    // the subclass declares a again, the list is still a, b.
    void Add(FieldInfo f) {
        for (auto& existing : _info.fields)
            if (existing.name == f.name) {
                existing = std::move(f);  // a subclass redeclaring a field wins
                return;
            }
        _info.fields.push_back(std::move(f));
    }
    TypeInfo& _info;
};

template <class T>
const TypeInfo& TypeOf() {
    // The function-local static gives each type one table with a lasting address, so base can
    // point at it and code can compare types by pointer.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = T::ReflectName;
        using Base = typename T::ReflectBase;
        if constexpr (std::is_base_of_v<Component, T>) {
            t.category = TypeInfo::Category::Component;
            // dynamic_cast yields null for an unrelated component and otherwise the exact T* that
            // the field addresses expect. A Component* turned straight into void* could be off
            // when Component is not at the start of T.
            t.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            // For an abstract type, or one without a usable default constructor, createComponent
            // is left unset.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                t.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            t.category = TypeInfo::Category::Asset;
            t.fromAsset = [](const Asset* a) -> void* {
                return const_cast<T*>(dynamic_cast<const T*>(a));
            };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                t.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
        } else {
            t.category = TypeInfo::Category::Struct;
        }
        // The recursion stops at void, Component and Asset. The base's table already holds what it
        // took from its own base, so copying one level brings in the whole chain.
        if constexpr (!std::is_same_v<Base, void> && !std::is_same_v<Base, Component> &&
                      !std::is_same_v<Base, Asset>) {
            const TypeInfo& b = TypeOf<Base>();
            t.base = &b;
            for (const FieldInfo& bf : b.fields) {
                FieldInfo f = bf;
                auto baseAddress = bf.address;
                // The pointer goes to T* first and only then to Base*, so that the compiler can
                // adjust it when Base does not sit at offset 0. The wrapped call then gets the
                // pointer type it was built for.
                f.address = [baseAddress](void* p) {
                    return baseAddress(static_cast<Base*>(static_cast<T*>(p)));
                };
                t.fields.push_back(std::move(f));
            }
            for (const MethodInfo& bm : b.methods) {
                MethodInfo m = bm;
                auto baseInvoke = bm.invoke;
                m.invoke = [baseInvoke](void* p, const EventArg& a) {
                    baseInvoke(static_cast<Base*>(static_cast<T*>(p)), a);
                };
                t.methods.push_back(std::move(m));
            }
        }
        // Runs after the base's fields are in place, because Add can replace only what is already
        // in the list.
        Reflector<T> r(t);
        T::Reflect(r);
        return t;
    }();
    return info;
}

}  // namespace engine
