#pragma once
// Readable type names for log lines and error texts ("EventManager", "std::string").

#include <string>
#include <typeinfo>

namespace pz {

// The demangled name of a type as the compiler spells it, namespaces included.
std::string QualifiedTypeName(const std::type_info& type);
// The same without its namespaces: "flow::EventManager" gives "EventManager".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace pz
