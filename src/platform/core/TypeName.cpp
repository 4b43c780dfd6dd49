#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace pz {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // The library's spelling of std::string is long enough to bury the rest of a message.
    static const std::string kLongString =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (auto at = name.find(kLongString); at != std::string::npos; at = name.find(kLongString, at))
        name.replace(at, kLongString.size(), "std::string");
    return name;
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = QualifiedTypeName(type);
    // Only the namespaces before the first template bracket go; arguments keep theirs.
    const auto bracket = full.find('<');
    const auto lastScope = full.rfind("::", bracket);
    return lastScope == std::string::npos ? full : full.substr(lastScope + 2);
}

}  // namespace pz
