#include "HttpServer.h"

#include <atomic>
// Files are sent in pieces of this size (Beast's default is 4 KiB).
#define BOOST_BEAST_FILE_BUFFER_SIZE 65536
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

// A refused connection's answer is sent, and what the client still sends is read and dropped
// for this long, so that closing does not reset the connection before the answer is read.
constexpr auto kLingerTime = std::chrono::milliseconds(500);
constexpr size_t kLingerBytes = 256 * 1024;
// Connections refused at once may linger; past this many, the next are closed without a word.
constexpr int kMaxLingering = 1024;

std::string AddressKey(const asio::ip::address& address) {
  if (address.is_v6()) {
    asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return asio::ip::address_v6(bytes).to_string() + "/64";
  }
  return address.to_string();
}

// Request paths go to the log as printable text only, and short.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) out.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
  return out;
}

std::string Seconds(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", ms / 1000.0);
  return text;
}

}  // namespace

HttpResponse ErrorResponse(int http, const std::string& status, const std::string& message) {
  HttpResponse r;
  r.status = http;
  // A message may quote the request; bytes that are not UTF-8 become U+FFFD.
  r.body = nlohmann::ordered_json{{"error", {{"status", status}, {"message", message}}}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return r;
}

class HttpSession;

struct HttpServer::Impl {
  Impl(const backend::HttpSettings& s, Handler h, Log l)
      : settings(s),
        handler(std::move(h)),
        log(std::move(l)),
        ioc(s.ioThreads),
        workers(size_t(s.workerThreads)),
        strand(asio::make_strand(ioc)),
        acceptor(strand),
        signals(strand, SIGINT, SIGTERM) {}

  void Accept();
  void OnAccept(error_code ec, tcp::socket socket);
  void BeginStop(const char* why);
  // A session's end: its address share and the count it held.
  void Release(HttpSession* session, const std::string& address, bool counted);

  const backend::HttpSettings settings;
  const Handler handler;
  const Log log;

  // Declared before the I/O objects: sessions still queued when the I/O context is destroyed
  // release their places here.
  std::mutex mutex;  // guards what follows
  std::condition_variable changed;
  int open = 0, lingering = 0;
  std::unordered_map<std::string, int> perAddress;
  std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions;
  std::atomic<bool> stopping{false};

  asio::io_context ioc;
  asio::thread_pool workers;
  asio::strand<asio::io_context::executor_type> strand;  // acceptor, signals, stop
  tcp::acceptor acceptor;
  asio::signal_set signals;
};

// One connection: reads a request in phases, each with its own limit and deadline, hands it to
// a worker, sends the answer in pieces, and waits for the next one.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, HttpServer::Impl& server, std::string address, bool counted)
      : m_Socket(std::move(socket)),
        m_Timer(m_Socket.get_executor()),
        m_Server(server),
        m_Settings(server.settings),
        m_Address(std::move(address)),
        m_Counted(counted),
        m_Buffer(size_t(m_Settings.maxHeaderBytes) + 16 * 1024) {}
  ~HttpSession() { m_Server.Release(this, m_Address, m_Counted); }

  void Start() {
    asio::dispatch(m_Socket.get_executor(),
                   [self = shared_from_this()] { self->WaitForRequest(); });
  }
  // Refuses the connection at once (the server's connection limits).
  void Refuse(int http, const std::string& message) {
    asio::dispatch(m_Socket.get_executor(), [self = shared_from_this(), http, message] {
      self->Fail(http, "UNAVAILABLE", message);
    });
  }
  // The server stops: an idle connection closes now, a busy one after its answer.
  void OnStop() {
    asio::dispatch(m_Socket.get_executor(), [self = shared_from_this()] {
      if (self->m_Idle) self->Close();
    });
  }

 private:
  // Arms the deadline of the current phase; when it passes, the pending operation is cancelled
  // and its handler sees m_TimedOut.
  void Arm(int ms) {
    m_TimedOut = false;
    m_Timer.expires_after(std::chrono::milliseconds(ms));
    m_Timer.async_wait([self = shared_from_this(), generation = ++m_Generation](error_code ec) {
      if (ec || generation != self->m_Generation) return;
      self->m_TimedOut = true;
      error_code ignored;
      self->m_Socket.cancel(ignored);
    });
  }
  void Disarm() {
    ++m_Generation;
    m_Timer.cancel();
  }

  void WaitForRequest() {
    if (m_Server.stopping) return Close();
    m_Parser.emplace();
    m_Parser->header_limit(uint32_t(m_Settings.maxHeaderBytes));
    m_Parser->body_limit(uint64_t(m_Settings.maxBodyBytes));
    m_Method.clear();
    m_Path.clear();
    if (m_Buffer.size() > 0) return ReadHeader();  // the next request came with the last one
    m_Idle = true;
    Arm(m_Settings.idleTimeoutMs);
    m_Socket.async_read_some(m_Buffer.prepare(4096),
                             [self = shared_from_this()](error_code ec, size_t n) {
                               self->m_Idle = false;
                               // A time-out here ends a connection without a request: closed
                               // without an answer.
                               if (ec) return self->Close();
                               self->m_Buffer.commit(n);
                               self->ReadHeader();
                             });
  }

  void ReadHeader() {
    m_Start = Clock::now();
    Arm(m_Settings.headerTimeoutMs);
    Receive(Phase::Header);
  }

  enum class Phase { Header, Body };

  // Feeds the parser from the buffer and reads more until the phase is complete. The deadline
  // is checked before every read, so a client that trickles bytes cannot outlast it.
  void Receive(Phase phase) {
    for (;;) {
      bool complete = phase == Phase::Header ? m_Parser->is_header_done() : m_Parser->is_done();
      if (complete) return phase == Phase::Header ? OnHeader() : Dispatch();
      if (m_Buffer.size() == 0) break;
      error_code ec;
      size_t used = m_Parser->put(m_Buffer.data(), ec);
      m_Buffer.consume(used);
      if (ec == http::error::need_more || (!ec && used == 0)) break;
      if (ec) return FailRead(ec);
    }
    if (m_TimedOut) return TimedOut(phase);
    size_t room = m_Buffer.max_size() - m_Buffer.size();
    if (room == 0) return FailRead(http::error::buffer_overflow);
    m_Socket.async_read_some(m_Buffer.prepare(std::min<size_t>(room, 16 * 1024)),
                             [self = shared_from_this(), phase](error_code ec, size_t n) {
                               self->m_Buffer.commit(n);
                               if (self->m_TimedOut) return self->TimedOut(phase);
                               if (ec) return self->FailRead(ec);
                               self->Receive(phase);
                             });
  }

  void TimedOut(Phase phase) {
    if (phase == Phase::Header) {
      return Fail(
          408, "INVALID_ARGUMENT",
          "the request header did not arrive within " + Seconds(m_Settings.headerTimeoutMs));
    }
    Fail(408, "INVALID_ARGUMENT",
         "the body did not arrive within " + Seconds(m_Settings.bodyTimeoutMs));
  }

  void OnHeader() {
    const auto& header = m_Parser->get();
    m_Method = std::string(header.method_string());
    std::string_view target(header.target().data(), header.target().size());
    m_Path = std::string(target.substr(0, target.find('?')));
    if (std::distance(header.begin(), header.end()) > m_Settings.maxHeaderFields) {
      return Fail(431, "INVALID_ARGUMENT",
                  "the request has more than " + std::to_string(m_Settings.maxHeaderFields) +
                      " header fields");
    }
    if (m_Parser->is_done()) return Dispatch();
    auto expect = header.find(http::field::expect);
    if (expect != header.end() && beast::iequals(expect->value(), "100-continue")) {
      // The client waits for this before it sends the body.
      static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      Arm(m_Settings.sendTimeoutMs);
      asio::async_write(m_Socket, asio::buffer(kContinue, sizeof kContinue - 1),
                        [self = shared_from_this()](error_code ec, size_t) {
                          if (ec) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    m_Parser->eager(true);
    Arm(m_Settings.bodyTimeoutMs);
    Receive(Phase::Body);
  }

  void FailRead(error_code ec) {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
      return Fail(431, "INVALID_ARGUMENT",
                  "the request header is larger than " + std::to_string(m_Settings.maxHeaderBytes) +
                      " bytes");
    }
    if (ec == http::error::body_limit) {
      return Fail(413, "INVALID_ARGUMENT",
                  "the body is larger than " + std::to_string(m_Settings.maxBodyBytes) + " bytes");
    }
    // The client went away, or closed its side before a whole request.
    if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
        ec == asio::error::eof || ec == asio::error::connection_reset ||
        ec == asio::error::operation_aborted) {
      return Close();
    }
    Fail(400, "INVALID_ARGUMENT", "the request is not valid HTTP/1.1 (" + ec.message() + ")");
  }

  void Dispatch() {
    Disarm();
    auto& message = m_Parser->get();
    HttpRequest request;
    request.method = m_Method;
    request.path = m_Path;
    if (auto it = message.find(http::field::authorization); it != message.end()) {
      request.authorization = std::string(it->value());
    }
    request.body = std::move(message.body());
    request.address = m_Address;
    m_KeepAlive = message.keep_alive();
    // The worker holds the server open until the answer is back on this connection.
    asio::post(m_Server.workers, [self = shared_from_this(), request = std::move(request),
                                  work = asio::make_work_guard(m_Server.ioc)]() mutable {
      HttpResponse response;
      try {
        response = self->m_Server.handler(request);
      } catch (const std::exception&) {
        response = ErrorResponse(500, "INTERNAL", "the server failed on this request");
      }
      asio::post(self->m_Socket.get_executor(), [self, response = std::move(response)]() mutable {
        self->Reply(std::move(response));
      });
    });
  }

  // An HTTP-level refusal: the answer, then the connection closes.
  void Fail(int http, const std::string& status, const std::string& message) {
    m_KeepAlive = false;
    Reply(ErrorResponse(http, status, message));
  }

  template <class Body>
  void Prepare(http::response<Body>& message, const HttpResponse& response) {
    message.result(unsigned(response.status));
    message.set(http::field::content_type, response.contentType);
    for (const auto& [name, value] : response.headers) message.set(name, value);
    message.keep_alive(m_KeepAlive && !m_Server.stopping);
    message.prepare_payload();
  }

  void Reply(HttpResponse response) {
    int status = response.status;
    if (!response.filePath.empty()) {
      auto message = std::make_shared<http::response<http::file_body>>();
      error_code ec;
      message->body().open(response.filePath.c_str(), beast::file_mode::scan, ec);
      if (!ec) {
        Prepare(*message, response);
        LogRequest(status);
        return Send(message);
      }
      response = ErrorResponse(404, "INVALID_ARGUMENT", "no such file");
      status = 404;
    }
    auto message = std::make_shared<http::response<http::string_body>>();
    message->body() = std::move(response.body);
    Prepare(*message, response);
    LogRequest(status);
    Send(message);
  }

  void LogRequest(int status) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - m_Start).count();
    char line[320];
    std::snprintf(line, sizeof line, "%s %s %d %.1fms", m_Method.empty() ? "-" : m_Method.c_str(),
                  Printable(m_Path.empty() ? "-" : m_Path).c_str(), status, ms);
    m_Server.log(line);
  }

  // Writes in pieces, each with the send deadline, so a large file to a slow client holds
  // only its own connection, and a client that takes nothing is dropped.
  template <class Body>
  void Send(std::shared_ptr<http::response<Body>> message) {
    auto serializer = std::make_shared<http::response_serializer<Body>>(*message);
    SendSome(std::move(message), std::move(serializer));
  }

  template <class Body>
  void SendSome(std::shared_ptr<http::response<Body>> message,
                std::shared_ptr<http::response_serializer<Body>> serializer) {
    Arm(m_Settings.sendTimeoutMs);
    http::async_write_some(
        m_Socket, *serializer,
        [self = shared_from_this(), message, serializer](error_code ec, size_t) mutable {
          if (ec) return self->Close();
          if (!serializer->is_done()) return self->SendSome(message, serializer);
          self->Disarm();
          if (message->keep_alive()) return self->WaitForRequest();
          self->Linger();
        });
  }

  // After the last answer: the sending side closes, and what the client still sends is
  // dropped for a while, so that the client reads the answer before the connection ends.
  void Linger() {
    error_code ignored;
    m_Socket.shutdown(tcp::socket::shutdown_send, ignored);
    m_Lingered = 0;
    m_Buffer.clear();
    Arm(int(std::chrono::duration_cast<std::chrono::milliseconds>(kLingerTime).count()));
    DrainSome();
  }
  void DrainSome() {
    m_Socket.async_read_some(asio::buffer(m_Drain),
                             [self = shared_from_this()](error_code ec, size_t n) {
                               self->m_Lingered += n;
                               if (ec || self->m_Lingered > kLingerBytes) return self->Close();
                               self->DrainSome();
                             });
  }

  void Close() {
    Disarm();
    error_code ignored;
    m_Socket.shutdown(tcp::socket::shutdown_both, ignored);
    m_Socket.close(ignored);
  }

  tcp::socket m_Socket;
  asio::steady_timer m_Timer;
  HttpServer::Impl& m_Server;
  const backend::HttpSettings& m_Settings;
  const std::string m_Address;
  const bool m_Counted;  // holds a place in the connection limits
  beast::flat_buffer m_Buffer;
  std::optional<http::request_parser<http::string_body>> m_Parser;
  uint64_t m_Generation = 0;
  bool m_TimedOut = false, m_Idle = false, m_KeepAlive = false;
  Clock::time_point m_Start = Clock::now();
  std::string m_Method, m_Path;
  std::array<char, 4096> m_Drain;
  size_t m_Lingered = 0;
};

void HttpServer::Impl::Accept() {
  acceptor.async_accept(asio::make_strand(ioc), [this](error_code ec, tcp::socket socket) {
    OnAccept(ec, std::move(socket));
  });
}

void HttpServer::Impl::OnAccept(error_code ec, tcp::socket socket) {
  if (stopping) return;  // the acceptor is closed; a connection accepted just before it closes
  if (ec) {
    // Out of descriptors or memory: try again a little later instead of spinning.
    log("cannot accept a connection: " + ec.message());
    auto retry = std::make_shared<asio::steady_timer>(strand, std::chrono::milliseconds(50));
    retry->async_wait([this, retry](error_code e) {
      if (!e) Accept();
    });
    return;
  }
  error_code peerError;
  tcp::endpoint peer = socket.remote_endpoint(peerError);
  if (peerError) return Accept();                     // gone already
  socket.set_option(tcp::no_delay(true), peerError);  // small answers go out at once
  std::string address = AddressKey(peer.address());
  std::string refusal;
  bool counted = false, close = false;
  {
    std::lock_guard lock(mutex);
    int& mine = perAddress[address];
    if (open >= settings.maxConnections) {
      refusal = "the server has its most connections (" + std::to_string(open) + ")";
    } else if (mine >= settings.maxConnectionsPerAddress) {
      refusal = "this address has its most connections (" + std::to_string(mine) + ")";
    } else {
      ++open;
      ++mine;
      counted = true;
    }
    if (!counted && lingering >= kMaxLingering) {
      close = true;
    } else if (!counted) {
      ++lingering;
    }
    if (mine == 0) perAddress.erase(address);
  }
  if (!close) {
    auto session = std::make_shared<HttpSession>(std::move(socket), *this, address, counted);
    {
      std::lock_guard lock(mutex);
      sessions[session.get()] = session;
    }
    if (counted) {
      session->Start();
    } else {
      session->Refuse(503, refusal);
    }
  }
  Accept();
}

void HttpServer::Impl::Release(HttpSession* session, const std::string& address, bool counted) {
  std::lock_guard lock(mutex);
  sessions.erase(session);
  if (counted) {
    --open;
    if (--perAddress[address] == 0) perAddress.erase(address);
  } else {
    --lingering;
  }
  changed.notify_all();
}

void HttpServer::Impl::BeginStop(const char* why) {
  std::vector<std::shared_ptr<HttpSession>> live;
  {
    std::lock_guard lock(mutex);
    if (stopping) return;
    stopping = true;
    for (auto& [raw, weak] : sessions) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    changed.notify_all();
  }
  log(std::string("stopping (") + why + ")");
  error_code ignored;
  acceptor.close(ignored);
  signals.cancel(ignored);
  for (auto& s : live) s->OnStop();
}

HttpServer::HttpServer(const backend::HttpSettings& settings, Handler handler, Log log)
    : m_Impl(std::make_unique<Impl>(settings, std::move(handler), std::move(log))) {}

HttpServer::~HttpServer() = default;

int HttpServer::Listen(const std::string& host, int port) {
  error_code ec;
  asio::ip::address address = asio::ip::make_address(host, ec);
  if (ec) throw std::runtime_error("not an IP address: " + host);
  tcp::endpoint endpoint(address, uint16_t(port));
  tcp::acceptor& acceptor = m_Impl->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error(ec.message());
  return acceptor.local_endpoint().port();
}

void HttpServer::Run() {
  Impl& impl = *m_Impl;
  impl.signals.async_wait([&impl](error_code ec, int signal) {
    if (!ec) impl.BeginStop(signal == SIGINT ? "SIGINT" : "SIGTERM");
  });
  asio::post(impl.strand, [&impl] { impl.Accept(); });
  // Once stopping, busy connections have the send time-out to finish their answers; then the
  // rest are dropped.
  std::thread watchdog([&impl] {
    std::unique_lock lock(impl.mutex);
    impl.changed.wait(lock, [&] { return impl.stopping.load(); });
    if (!impl.changed.wait_for(lock, std::chrono::milliseconds(impl.settings.sendTimeoutMs),
                               [&] { return impl.sessions.empty(); })) {
      impl.ioc.stop();
    }
  });
  std::vector<std::thread> threads;
  for (int i = 1; i < impl.settings.ioThreads; ++i) {
    threads.emplace_back([&impl] { impl.ioc.run(); });
  }
  impl.ioc.run();
  for (auto& t : threads) t.join();
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
    impl.changed.notify_all();
  }
  watchdog.join();
  impl.workers.join();
}

void HttpServer::Stop() {
  asio::post(m_Impl->strand, [&impl = *m_Impl] { impl.BeginStop("asked"); });
}
