/*
 * Answers from the setting alone and probes no network; the carrier value is not among its
 * results.
 */
#include "engine/platform/Network.h"

#include "engine/core/Settings.h"

namespace engine {

NetworkReachability Network::internetReachability() {
    return Settings::GetBool("networkReachable", true) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : NetworkReachability::NotReachable;
}

}  // namespace engine
