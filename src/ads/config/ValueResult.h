#pragma once
// A typed value read from a configuration source, or the reason it could not be read (a text that is
// not a number or a boolean, a service that refused).

#include <string>

namespace pz {

template <class T>
struct ValueResult {
    T value{};
    std::string failure;  // empty: the read worked

    [[nodiscard]] bool ok() const { return failure.empty(); }
    static ValueResult Failed(std::string why) { return {T{}, std::move(why)}; }
};

}  // namespace pz
