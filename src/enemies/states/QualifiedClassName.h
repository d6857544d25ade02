#pragma once
// The class name of a state or a group as the machine's display label shows it: the
// namespace, a dot and the class name ("AI.RoachChasingState"), without the gameplay's own
// outer namespace.
#include <string>
#include <typeinfo>

namespace game::AI {

std::string QualifiedClassName(const std::type_info& type);

}  // namespace game::AI
