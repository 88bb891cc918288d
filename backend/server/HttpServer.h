#pragma once
// The backend's HTTP/1.1 server, on Boost.Beast over Asio.
//
// What one client can hold is bounded: the request header by its size, its number of fields
// and a deadline from its first byte; the body by a size that is counted as it arrives,
// whatever the transfer encoding, and by a deadline; a keep-alive connection without a request
// by an idle time-out; a reply the client does not take by a send time-out; and the number of
// connections in all and per address. The I/O threads only move bytes; each request, once
// whole, runs on a worker, so a slow client holds no thread. Files are sent in pieces from
// disk.
//
// Every refusal at the HTTP level is a JSON error {"error": {"status", "message"}} whose HTTP
// status and message say what was wrong; after one, the connection closes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HttpSettings.h"

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // the target without its query, as sent
  std::string authorization;
  std::string body;
  std::string address;  // the client's address: IPv4, or the /64 prefix of an IPv6 address
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::string filePath;  // when set, this file is the body, sent in pieces
  std::vector<std::pair<std::string, std::string>> headers;
};

// The error answer: HTTP status, {"error": {"status": status, "message": message}}.
HttpResponse ErrorResponse(int http, const std::string& status, const std::string& message);

class HttpServer {
 public:
  // Runs on a worker thread, any number at once; an exception becomes a 500 answer.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  // One line per request (method, path, status, duration) and the server's own events; never
  // headers or bodies.
  using Log = std::function<void(const std::string&)>;

  HttpServer(const backend::HttpSettings& settings, Handler handler, Log log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds host:port (port 0: a free one) and returns the bound port; throws
  // std::runtime_error when it cannot.
  int Listen(const std::string& host, int port);
  // Serves until SIGINT, SIGTERM or Stop(), then stops accepting, closes idle connections and
  // returns once the requests in progress are answered (or the send time-out has passed).
  void Run();
  // Thread-safe.
  void Stop();

 private:
  struct Impl;
  friend class HttpSession;  // one connection, in HttpServer.cpp
  std::unique_ptr<Impl> m_Impl;
};
