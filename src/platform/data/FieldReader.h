#pragma once
// Internal to the content loader: sets designer fields from their JSON values, the second
// pass of a FileLoader, which it asks for references and where it reports problems.
#include <optional>
#include <string>

#include "platform/data/LoaderSupport.h"
#include "platform/math/Vector.h"
#include "platform/time/SceneEvent.h"

namespace engine {

class FileLoader;

// A number a float holds (finite, at most FLT_MAX in size).
bool FitsFloat(const loading::json& v);
// n numbers of an array into out; false when v is anything else.
bool Numbers(const loading::json& v, std::size_t n, float* out);
// Three Euler angles in degrees, or four numbers x, y, z, w (normalised).
std::optional<Quaternion> ReadRotation(const loading::json& v);
// [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa".
std::optional<Color> ReadColor(const loading::json& v);

class FieldReader {
public:
    explicit FieldReader(FileLoader& loader) : _loader(loader) {}

    // The fields of one object of type (a component, an asset or a record); prefix names a
    // record's field path ("_range" for "_range.min").
    void ApplyFieldsOf(const TypeInfo& type, void* instance, const loading::json& fields,
                       const loading::Site& s, const std::string& prefix);

private:
    void ReadValue(const FieldInfo& f, void* m, const loading::json& v, const loading::Site& s);
    void WrongType(const FieldInfo& f, const loading::json& v, const loading::Site& s);
    void ReadEnum(const FieldInfo& f, void* m, const loading::json& v, const loading::Site& s);
    void ReadComponentRef(const FieldInfo& f, void* m, const loading::json& v,
                          const loading::Site& s);
    void ReadAssetRef(const FieldInfo& f, void* m, const loading::json& v, const loading::Site& s);
    std::optional<EventArg> ReadArg(const MethodInfo& method, const loading::json* arg,
                                    const loading::Site& s);
    void ReadEvent(SceneEvent& event, const loading::json& v, const loading::Site& s);
    std::optional<SceneEvent::Binding> ReadBinding(const loading::json& b, const loading::Site& s);
    bool FindMethod(const loading::json& b, GameObject& go, const std::string& methodName,
                    const std::string& targetRef, SceneEvent::Binding& out, const loading::Site& s);

    FileLoader& _loader;
};

}  // namespace engine
