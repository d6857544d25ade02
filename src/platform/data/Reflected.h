#pragma once
// Things whose designer fields are described by a TypeInfo (components, data assets).

namespace engine {

struct TypeInfo;

class Reflected {
public:
    virtual ~Reflected() = default;
    // The registered description of the most derived type; none for unregistered classes.
    virtual const TypeInfo* GetTypeInfo() const = 0;
};

}  // namespace engine
