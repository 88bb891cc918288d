#pragma once
// Helpers of the tests that talk to a real ombrelune-backend over loopback HTTP: calls with
// cpp-httplib, a signed-in player, and raw sockets for what no well-behaved client sends.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "BackendTestSupport.h"

namespace backend_test {

inline int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct HttpReply {
  int status = 0;  // 0: no answer
  Json body;
};

inline HttpReply Post(httplib::Client& client, const std::string& path, const std::string& body,
                      const std::string& token = "") {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  auto res = client.Post(path.c_str(), headers, body, "application/json");
  if (!res) return {};
  return {res->status, Json::parse(res->body, nullptr, false)};
}

inline HttpReply CallFn(httplib::Client& client, const std::string& token, const std::string& fn,
                        const Json& data) {
  return Post(client, "/fn/" + fn, Json{{"data", data}}.dump(), token);
}

struct HttpPlayer {
  std::string uid, token;
  int64_t dt = 0;
  static HttpPlayer SignIn(httplib::Client& c) {
    auto r = Post(c, "/auth/anonymous", "");
    if (r.status != 200) throw std::runtime_error("anonymous sign-in failed");
    HttpPlayer p{r.body["uid"], r.body["token"]};
    p.Fetch(c);
    return p;
  }
  Json Fetch(httplib::Client& c) {
    auto r = CallFn(c, token, "onGetAllV2",
                    Json{{"UUID", uid},
                         {"COUNTRY", "English"},
                         {"LOCAL_DT", std::to_string(NowMs() + kUtcPlus9)}});
    if (r.status != 200) throw std::runtime_error("onGetAllV2 failed");
    Json record = Json::parse(r.body["result"].get<std::string>());
    dt = record["DT"];
    return record;
  }
  HttpReply Update(httplib::Client& c, const Json& packet) const {
    return CallFn(c, token, "onUpdateUserData",
                  Json{{"UUID", uid}, {"PACKET", packet.dump()}, {"DT", std::to_string(dt)}});
  }
};

// The test configuration with a "BACKEND.HTTP" section.
inline std::string ServerConfigWithHttp(const std::string& tablesDir, const Json& http) {
  Json config = Json::parse(ServerConfigText(tablesDir));
  config["BACKEND"]["HTTP"] = http;
  return config.dump(2);
}

// A raw TCP connection to 127.0.0.1:port from a source address of its own (another loopback
// address stands for another client machine).
class RawConnection {
 public:
  RawConnection(int port, const char* source = "127.0.0.1") {
    m_Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (m_Fd < 0 || bind(m_Fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(m_Fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
      throw std::runtime_error("cannot connect from " + std::string(source) + ": " +
                               std::strerror(errno));
    }
  }
  ~RawConnection() {
    if (m_Fd >= 0) close(m_Fd);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed the connection (or reset it).
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = ::send(m_Fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += size_t(n);
    }
    return true;
  }
  // Everything the server sends until it closes the connection, or until waitMs pass without
  // a byte; Closed() then tells which.
  std::string ReadAll(int waitMs) {
    std::string out;
    char buffer[4096];
    while (!m_Closed) {
      pollfd p{m_Fd, POLLIN, 0};
      if (poll(&p, 1, waitMs) <= 0) break;
      ssize_t n = recv(m_Fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        m_Closed = true;
      } else {
        out.append(buffer, size_t(n));
      }
    }
    return out;
  }
  // What the server sends until `end` has arrived (or the connection closes, or waitMs pass
  // without a byte).
  std::string ReadUntil(const std::string& end, int waitMs) {
    std::string out;
    char c;
    while (out.find(end) == std::string::npos && !m_Closed) {
      pollfd p{m_Fd, POLLIN, 0};
      if (poll(&p, 1, waitMs) <= 0) break;
      if (recv(m_Fd, &c, 1, 0) != 1) {
        m_Closed = true;
      } else {
        out.push_back(c);
      }
    }
    return out;
  }
  bool Closed() const { return m_Closed; }
  // Reads what is there without waiting; false once the connection is closed.
  bool ReadAvailable(std::string* out) {
    char buffer[65536];
    ssize_t n = recv(m_Fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) out->append(buffer, size_t(n));
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) m_Closed = true;
    return !m_Closed;
  }
  // Whether the server has sent something (or closed) that is not read yet.
  bool HasData() const {
    pollfd p{m_Fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }
  int fd() const { return m_Fd; }

 private:
  int m_Fd = -1;
  bool m_Closed = false;
};

// One request on a connection of its own from source, and the whole answer.
inline std::string RawCall(int port, const char* source, const std::string& path,
                           const std::string& body, const std::string& token = "") {
  RawConnection c(port, source);
  std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  c.Send(request);
  return c.ReadAll(10'000);
}

// Everything each connection receives until all are closed, or until waitMs pass without a
// byte on any: read side by side, so that no server waits on a reader busy elsewhere.
inline std::vector<std::string> ReadAllOf(const std::vector<RawConnection*>& connections,
                                          int waitMs) {
  std::vector<std::string> out(connections.size());
  for (;;) {
    std::vector<pollfd> polls;
    std::vector<size_t> which;
    for (size_t i = 0; i < connections.size(); ++i) {
      if (connections[i]->Closed()) continue;
      polls.push_back({connections[i]->fd(), POLLIN, 0});
      which.push_back(i);
    }
    if (polls.empty() || poll(polls.data(), polls.size(), waitMs) <= 0) return out;
    for (size_t k = 0; k < polls.size(); ++k) {
      if (polls[k].revents) connections[which[k]]->ReadAvailable(&out[which[k]]);
    }
  }
}

// The HTTP status of a raw answer; 0 when there is none.
inline int StatusOf(const std::string& reply) {
  if (reply.compare(0, 9, "HTTP/1.1 ") != 0 || reply.size() < 12) return 0;
  for (size_t i = 9; i < 12; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(reply[i]))) return 0;
  }
  return std::stoi(reply.substr(9, 3));
}

// The body of a raw answer (after the header), as JSON.
inline Json BodyOf(const std::string& reply) {
  size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? Json() : Json::parse(reply.substr(end + 4), nullptr, false);
}

// The resident and the peak resident memory of a process, in KiB (from /proc).
struct Memory {
  int64_t residentKiB = 0, peakKiB = 0;
  static Memory Of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Memory m;
    std::string key;
    while (in >> key) {
      if (key == "VmRSS:") in >> m.residentKiB;
      if (key == "VmHWM:") in >> m.peakKiB;
    }
    return m;
  }
};

}  // namespace backend_test
