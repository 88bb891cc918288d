/*
 * Hands out one HTTP client per host through a weak reference; when Host() returns another object
 * a new client is made, even while the old one is still held.
 */
#include "delivery/DeliveryHttp.h"

#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/Http.h"

namespace Tirvex {

std::shared_ptr<platform::Http> SharedHttp() {
  static std::weak_ptr<platform::Http> s_Http;
  static platform::Host* s_Host = nullptr;
  auto http = s_Http.lock();
  platform::Host* host = &Host();
  if (http && s_Host == host) return http;
  http = platform::CreateCurlHttp(*host);
  s_Http = http;
  s_Host = host;
  return http;
}

}  // namespace Tirvex
