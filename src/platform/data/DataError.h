#pragma once
// Problems found in game data, each saying where: the file, the object, the component and the
// field. Loading collects every problem in a file before refusing it.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct DataError {
    std::string file;       // relative to the content folder when inside it
    std::string object;     // the object's name
    std::string objectId;   // its id in the file ("c1/Head" for a part of a prefab instance)
    std::string component;  // component type name
    std::string field;      // "_speed", "_range.min", "_targets[2]"
    std::string message;

    // scenes/level1.json: object 'Door' (@door): component 'Door': field '_speed': expected a
    // number, got "fast" (the empty parts left out)
    std::string ToString() const;
};

class DataLoadError : public std::runtime_error {
public:
    explicit DataLoadError(std::vector<DataError> errors);
    std::vector<DataError> errors;
};

}  // namespace engine
