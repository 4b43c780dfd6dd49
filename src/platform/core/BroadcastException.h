#pragma once
// Thrown when a broadcast's argument types differ from those of the name's listeners: a
// programming error, found the first time the code runs.

#include <stdexcept>

namespace pz {

class BroadcastException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace pz
