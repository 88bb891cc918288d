#pragma once
// A loopback HTTP server for tests of the HTTP client and of what downloads through it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "ScopedEnv.h"

namespace test_support {

// An httplib server on 127.0.0.1 and a port of its own choosing, serving on a thread of its
// own. Routes are added (Get, Post, …) before Start(). While it lives, NO_PROXY keeps a proxy
// named in the environment from taking the client's loopback requests.
class LocalHttpServer : public httplib::Server {
 public:
  LocalHttpServer() : m_NoProxy("NO_PROXY", "127.0.0.1,localhost") {}
  ~LocalHttpServer() override { Shutdown(); }

  // Binds and starts serving; fails when no port is free or it is not serving within 5 s.
  ::testing::AssertionResult Start() {
    m_Port = bind_to_any_port("127.0.0.1");
    if (m_Port <= 0) return ::testing::AssertionFailure() << "no loopback port to bind";
    m_Thread = std::thread([this] { listen_after_bind(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!is_running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!is_running()) return ::testing::AssertionFailure() << "the server did not start";
    return ::testing::AssertionSuccess();
  }

  // stop() closes the listening socket at once; Shutdown() also waits for the serving thread,
  // which ends when the connections still open have closed (at most the keep-alive time-out).
  void Shutdown() {
    stop();
    if (m_Thread.joinable()) m_Thread.join();
  }

  int Port() const { return m_Port; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
  }

 private:
  ScopedEnv m_NoProxy;
  std::thread m_Thread;
  int m_Port = 0;
};

}  // namespace test_support
