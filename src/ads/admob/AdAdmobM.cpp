/*
 * Marks the item initialised, logs each adapter's state, then reports mediation_inited even if
 * some adapters are not ready.
 */
#include "ads/admob/AdAdmobM.h"

namespace pz {

void AdAdmobM::OnServiceInitialized(const std::vector<AdapterStatus>& adapters) {
    inited = true;
    for (const AdapterStatus& adapter : adapters)
        DebugLog("Init...AdSdk Adapter: " + adapter.name +
                 (adapter.ready ? " is initialized." : " not ready."));
    SafeCallback(AdEvent::mediation_inited);
}

}  // namespace pz
