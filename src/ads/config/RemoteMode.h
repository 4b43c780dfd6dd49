#pragma once
// Which configuration source the ad library reads. Stored and compared as its integer value.

namespace pz {

enum class RemoteMode { Undefine = 0, Local = 1, Engine = 2, Firebase = 3 };

}  // namespace pz
