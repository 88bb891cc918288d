#pragma once
// The HTTP client of the download queues, shared by everything that fetches content or
// pictures. It is made for the host that runs the game, on first use, and lives as long as
// someone holds it: the queues and the bundle cache keep it, so a restart or a new host (tests)
// gets a fresh one once the old holders are gone.
#include <cstddef>
#include <memory>

namespace platform {
class Http;
}

namespace Tirvex {

std::shared_ptr<platform::Http> SharedHttp();
// The transfers in flight on that client (0 when there is none; never makes one).
size_t HttpTransfersInFlight();

}  // namespace Tirvex
