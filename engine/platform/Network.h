#pragma once
// What the device reports about its network. A desktop counts as reachable over its local network;
// the setting "networkReachable" (false) makes it report no network, as a phone in flight mode.
namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    static NetworkReachability internetReachability();
};

}  // namespace engine
