/*
 * Passes the region and the stored field to StoreAndReport.
 */
#include "SystemsAndManagers/SaveSystem/NetworkData.h"

namespace SaveSystemDataArchitecture {

void NetworkData::SetServerRegion(::ServerRegion::Region value) {
    StoreAndReport(serverRegion_, value);
}

}  // namespace SaveSystemDataArchitecture
