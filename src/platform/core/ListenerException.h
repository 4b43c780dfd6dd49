#pragma once
// Thrown when a listener's argument types differ from those already listening to the name: a
// programming error, found the first time the code runs.

#include <stdexcept>

namespace pz {

class ListenerException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace pz
