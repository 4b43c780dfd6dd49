#pragma once
// Brings the remote configuration up at launch: reads the library's settings asset, applies its log
// switches and configuration mode, and hands AdConfig its candidate sources (the packaged table, the
// engine's remote settings and, when available, the Firebase-style service).

namespace pz {

class RemoteConfigStartup {
  public:
    static void Start();
};

}  // namespace pz
