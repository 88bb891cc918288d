#pragma once
// The platform services of analytics, attribution and consent on this machine (the sandboxes,
// unless a test installed its own), and the hooks through which the lower layers reach the
// settings screen, the configuration and the record for them.
namespace platform {
class Host;
}

namespace app {

void ConnectServices(platform::Host& host);
// Takes back everything ConnectServices set.
void DisconnectServices();

}  // namespace app
