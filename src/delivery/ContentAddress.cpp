/*
 * Finds the content server address in two phases. Begin either settles it at once, from the
 * setting or with an error, or starts the local source through std::async; Ready then collects
 * that result without blocking. The installed source is shared by all instances and guarded by a
 * mutex, while the address and error belong to one object.
 */
#include "delivery/ContentAddress.h"

#include <chrono>
#include <mutex>
#include <utility>

#include "platform/Settings.h"

namespace Tirvex {

namespace {
std::mutex g_LocalMutex;
ContentAddress::LocalContentSource g_Local;
}  // namespace

ContentAddress::~ContentAddress() {
  if (m_Pending.valid()) m_Pending.wait();
}

void ContentAddress::Begin(int version) {
  // An earlier search ends first, so its worker is not left running when the state is reset.
  if (m_Pending.valid()) m_Pending.wait();
  m_Ready = false;
  m_BaseUrl.clear();
  m_Error.clear();
  std::string configured = platform::Settings::Instance().GetString("content.baseUrl");
  if (!configured.empty()) {
    m_BaseUrl = configured;
    if (m_BaseUrl.back() != '/') m_BaseUrl += '/';
    m_Ready = true;
    return;
  }
  LocalContentSource local;
  {
    // Copied under the lock but called outside it, so a slow source does not hold up
    // SetLocalContent.
    std::lock_guard lock(g_LocalMutex);
    local = g_Local;
  }
  if (!local) {
    m_Error = "no content server is set (content.baseUrl)";
    m_Ready = true;
    return;
  }
  m_Pending = std::async(std::launch::async, [local, version] { return local(version); });
}

bool ContentAddress::Ready() {
  if (m_Ready) return true;
  if (!m_Pending.valid()) return false;
  if (m_Pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  // get() empties the future, so the result is taken once and later calls return through m_Ready.
  Found built = m_Pending.get();
  m_BaseUrl = std::move(built.url);
  m_Error = std::move(built.error);
  m_Ready = true;
  return true;
}

void ContentAddress::SetLocalContent(LocalContentSource source) {
  std::lock_guard lock(g_LocalMutex);
  g_Local = std::move(source);
}

}  // namespace Tirvex
