/*
 * Keeps one HTTP client behind a weak pointer, so its callers own it, and makes another when that
 * one has expired or belongs to a different host than the current one.
 */
#include "delivery/DeliveryHttp.h"

#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/Http.h"

namespace Tirvex {

namespace {
std::weak_ptr<platform::Http> s_Http;
platform::Host* s_Host = nullptr;
}  // namespace

std::shared_ptr<platform::Http> SharedHttp() {
  auto http = s_Http.lock();
  platform::Host* host = &Host();
  if (http && s_Host == host) return http;
  http = platform::CreateCurlHttp(*host);
  s_Http = http;
  s_Host = host;
  return http;
}

size_t HttpTransfersInFlight() {
  auto http = s_Http.lock();
  return http ? http->InFlight() : 0;
}

}  // namespace Tirvex
