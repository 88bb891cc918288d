// ombrelune-backend: the reference backend's HTTP server, and the operator's commands.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "ContentFiles.h"
#include "backend/Backend.h"

namespace {

using Json = nlohmann::ordered_json;

// Goes to standard output for --help and to standard error after a bad command line. The listen
// defaults in it repeat those in Options, so the two must change together.
constexpr const char* kUsage = R"(Usage:
  ombrelune-backend --db FILE --server-config FILE [--listen HOST:PORT] [--content-dir DIR]
  ombrelune-backend grant-restore --db FILE --target UID --caller UID
  ombrelune-backend --help

Serves the game's remote functions over HTTP:
  POST /fn/<name>         body {"data": ...}, header "Authorization: Bearer <token>";
                          answers {"result": "<text>"} or an error status with {"error": {...}}
  POST /auth/anonymous    answers {"uid", "token"} for a new account
  POST /auth/provider     body {"provider", "credential"}; answers {"uid", "token"}
  POST /auth/session      (bearer) answers {"uid"} while the session is valid
  POST /auth/signout      (bearer) ends the session
  GET  /content/<path>    files of the built content folder (with --content-dir)

Options:
  --listen HOST:PORT      address to bind (default 127.0.0.1:8787; port 0 picks a free one);
                          the bound address is printed on standard output
  --db FILE               SQLite store (created when missing)
  --server-config FILE    operator configuration (see backend/README.md)
  --content-dir DIR       serve DIR under /content/

grant-restore lets account --caller restore the record of account --target into its own,
once (after support has verified that the caller owns the target).

The sandbox providers' secret may also come from OMBRELUNE_SANDBOX_PROVIDER_SECRET.
)";

// Holds the settings of both modes. Empty text means that an option was not given, which the
// completeness check in ParseArguments relies on.
struct Options {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string db;
  std::string serverConfig;
  std::string contentDir;
  std::string target, caller;
  bool grantRestore = false;
};

// Accepts "9000", ":9000", "host:9000" and "[::1]:9000". On failure o is left unchanged.
bool ParseListen(const std::string& text, Options& o) {
  std::string host, port;
  if (!text.empty() && text[0] == '[') {  // [IPv6]:port
    size_t close = text.find(']');
    // The length is tested before the character after the bracket is read, so "[::1]" without a
    // port is refused.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return false;
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
      port = text;
    } else {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
    }
  }
  // At most five digits get through, so stoi can neither throw nor overflow; 65536 to 99999 are
  // refused after it.
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  int p = std::stoi(port);
  if (p > 65535) return false;
  // An empty host keeps the default, so ":9000" still binds to 127.0.0.1.
  if (!host.empty()) o.host = host;
  o.port = p;
  return true;
}

// Returns nullopt after printing the reason, and main turns that into exit code 2. Each option is
// accepted just in the mode it belongs to; in the other it is a bad argument.
std::optional<Options> ParseArguments(int argc, char** argv) {
  Options o;
  int i = 1;
  if (argc > 1 && std::string(argv[1]) == "grant-restore") {
    o.grantRestore = true;
    i = 2;
  }
  for (; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value, so the loop does not read it as an option. It fails when the option
    // is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string listen;
    bool ok = true;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (a == "--listen" && !o.grantRestore) {
      // ParseListen runs just when a value was present, so a missing one is reported as a bad
      // argument too.
      ok = value(listen) && ParseListen(listen, o);
    } else if (a == "--db") {
      ok = value(o.db);
    } else if (a == "--server-config" && !o.grantRestore) {
      ok = value(o.serverConfig);
    } else if (a == "--content-dir" && !o.grantRestore) {
      ok = value(o.contentDir);
    } else if (a == "--target" && o.grantRestore) {
      ok = value(o.target);
    } else if (a == "--caller" && o.grantRestore) {
      ok = value(o.caller);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "ombrelune-backend: bad argument \"" << a << "\"\n" << kUsage;
      return std::nullopt;
    }
  }
  bool complete = o.grantRestore ? !o.db.empty() && !o.target.empty() && !o.caller.empty()
                                 : !o.db.empty() && !o.serverConfig.empty();
  if (!complete) {
    std::cerr << "ombrelune-backend: missing options\n" << kUsage;
    return std::nullopt;
  }
  return o;
}

int HttpStatusOf(const std::string& status) {
  if (status == "PERMISSION_DENIED") return 403;
  if (status == "INVALID_ARGUMENT") return 400;
  if (status == "FAILED_PRECONDITION") return 409;
  // Covers INTERNAL and any status name not listed above.
  return 500;
}

// The body has the form {"error":{"status":"...","message":"..."}}, the same for each refusal sent
// from here.
void SendError(httplib::Response& res, int http, const std::string& status,
               const std::string& message) {
  res.status = http;
  res.set_content(Json{{"error", {{"status", status}, {"message", message}}}}.dump(),
                  "application/json");
}

void SendError(httplib::Response& res, const backend::CallError& e) {
  SendError(res, HttpStatusOf(e.status), e.status, e.message);
}

// Gives "" when the header is missing or uses another scheme. The prefix is matched exactly,
// including case and the single space, and whatever follows it is the token.
std::string BearerToken(const httplib::Request& req) {
  std::string header = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  return header.compare(0, prefix.size(), prefix) == 0 ? header.substr(prefix.size()) : "";
}

// Nesting of a JSON text, counted without building it, so that a hostile body is refused
// before the parser sees it.
int NestingDepth(const std::string& text) {
  // Brackets inside strings do not count: {"a":[1,"["]} gives 2. Whether the brackets balance is
  // left to the parser.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// On nullopt the error answer is already written, so the caller just returns.
std::optional<Json> ParseBody(const httplib::Request& req, httplib::Response& res) {
  // The body object is level 1, which leaves seven levels for what is inside it.
  if (NestingDepth(req.body) > 8) {
    SendError(res, 400, "INVALID_ARGUMENT", "the body is nested too deeply");
    return std::nullopt;
  }
  // An empty body counts as {}, so a call without arguments needs no body.
  Json body = req.body.empty() ? Json::object() : Json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    SendError(res, 400, "INVALID_ARGUMENT", "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

void SendSignIn(httplib::Response& res, const backend::SignInResult& r, bool withToken) {
  if (!r.ok) {
    SendError(res, r.error);
    return;
  }
  Json out{{"uid", r.uid}};
  if (withToken) out["token"] = r.token;
  res.set_content(out.dump(), "application/json");
}

// Request paths go to the log as printable text only, and short.
std::string Printable(const std::string& s) {
  std::string out;
  // Each byte outside printable ASCII becomes "?", line feeds included, so a path cannot start a
  // new log line.
  for (unsigned char c : s.substr(0, 200)) out.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
  return out;
}

// Set by the pre-routing handler and read by the logger. A worker thread handles one request at a
// time and runs both, so no lock is needed.
thread_local std::chrono::steady_clock::time_point t_RequestStart;

// Works on the database file directly and starts no HTTP server. Exit code 0 means granted and 1
// refused or failed.
int RunGrantRestore(const Options& o) {
  std::string message;
  bool ok = backend::Backend::GrantRestore(o.db, o.target, o.caller, &message);
  (ok ? std::cout : std::cerr) << "ombrelune-backend: " << message << "\n";
  return ok ? 0 : 1;
}

int RunServer(const Options& o) {
  // Signals are taken by one thread that stops the server; every other thread blocks them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Must come before any thread is created, since new threads inherit the mask. A thread that did
  // not block these signals could take one, and its default action would end the process before
  // the stopper sees it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  backend::BackendOptions options;
  options.databasePath = o.db;
  options.serverConfigPath = o.serverConfig;
  options.log = [](const std::string& m) { std::cerr << "ombrelune-backend: " << m << "\n"; };
  std::string error;
  // From here on the plain name means this variable, while backend:: still finds the namespace,
  // because lookup before :: ignores variables. The route handlers capture the variable by
  // reference, so it must outlive the server.
  auto backend = backend::Backend::Open(options, &error);
  if (!backend) {
    std::cerr << "ombrelune-backend: " << error << "\n";
    return 1;
  }
  std::unique_ptr<ContentFiles> content;
  // Opened before the port is bound, so a missing folder ends the start with an error instead of
  // failing requests later.
  if (!o.contentDir.empty()) {
    try {
      content = std::make_unique<ContentFiles>(o.contentDir);
    } catch (const std::exception& e) {
      std::cerr << "ombrelune-backend: " << e.what() << "\n";
      return 1;
    }
  }

  httplib::Server server;
  // One worker per open connection: clients keep their connections alive.
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_keep_alive_max_count(1000);
  // An idle connection occupies one of the 64 workers, so after two seconds it is closed and the
  // worker freed.
  server.set_keep_alive_timeout(2);
  server.set_payload_max_length(1024 * 1024);
  server.set_tcp_nodelay(true);  // small answers go out at once instead of waiting for an ACK
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    t_RequestStart = std::chrono::steady_clock::now();
    // Unhandled lets normal routing go on; this handler just notes the time.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Method, path, status and duration only: never headers, bodies or tokens.
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_RequestStart)
            .count();
    // The path is cut to 200 characters, which leaves room for the rest, and snprintf truncates
    // whatever would not fit.
    char line[400];
    std::snprintf(line, sizeof line, "%s %s %d %.1fms", req.method.c_str(),
                  Printable(req.path).c_str(), res.status, ms);
    std::cerr << "ombrelune-backend: " << line << "\n";
  });

  // A name with other characters or more than 64 of them does not match the route and ends in the
  // "no such route" answer.
  server.Post(
      R"(/fn/([A-Za-z0-9_]{1,64}))", [&](const httplib::Request& req, httplib::Response& res) {
        auto body = ParseBody(req, res);
        if (!body) return;
        // The argument travels on as JSON text; a missing "data" and an explicit null both become
        // "null".
        std::string data = body->contains("data") ? (*body)["data"].dump() : "null";
        backend::CallResult r = backend->CallFunction(BearerToken(req), req.matches[1], data);
        if (!r.ok) {
          // An unknown function is recognised by its message alone, so this text must stay equal
          // to the one the backend uses.
          SendError(res, r.error.message == "unknown function" ? 404 : HttpStatusOf(r.error.status),
                    r.error.status, r.error.message);
          return;
        }
        res.set_content(Json{{"result", r.result}}.dump(), "application/json");
      });
  server.Post("/auth/anonymous", [&](const httplib::Request&, httplib::Response& res) {
    SendSignIn(res, backend->SignInAnonymous(), true);
  });
  server.Post("/auth/provider", [&](const httplib::Request& req, httplib::Response& res) {
    auto body = ParseBody(req, res);
    if (!body) return;
    // A missing or non-text field becomes "", which leaves the refusal to the backend.
    auto text = [&](const char* key) {
      auto it = body->find(key);
      return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    SendSignIn(res, backend->SignInWithProvider(text("provider"), text("credential")), true);
  });
  server.Post("/auth/session", [&](const httplib::Request& req, httplib::Response& res) {
    // The token is left out of the answer, as the caller has just sent it.
    SendSignIn(res, backend->CheckSession(BearerToken(req)), false);
  });
  server.Post("/auth/signout", [&](const httplib::Request& req, httplib::Response& res) {
    backend->SignOut(BearerToken(req));
    // The answer is the same whatever token was sent.
    res.set_content("{}", "application/json");
  });
  // Without --content-dir these routes do not exist, and requests for them get the "no such route"
  // answer.
  if (content) {
    server.Get(R"(/content/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
      auto file = content->Read(req.matches[1]);
      if (!file) {
        SendError(res, 404, "INVALID_ARGUMENT", "no such file");
        return;
      }
      res.set_content(std::move(file->body), file->contentType.c_str());
    });
    // Registered for the writing methods so that they answer 405 instead of 404.
    auto readOnly = [](const httplib::Request&, httplib::Response& res) {
      SendError(res, 405, "INVALID_ARGUMENT", "content is read-only");
    };
    server.Post(R"(/content/.*)", readOnly);
    server.Put(R"(/content/.*)", readOnly);
    server.Delete(R"(/content/.*)", readOnly);
    server.Patch(R"(/content/.*)", readOnly);
  }
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // httplib also calls this for error statuses set by the handlers above; the test for an empty
    // body keeps their own messages.
    if (res.body.empty()) SendError(res, res.status, "INVALID_ARGUMENT", "no such route");
  });

  int port = o.port;
  // Binding is separate from listening, so the real port is known and can be printed before
  // requests are served.
  if (port == 0) {
    port = server.bind_to_any_port(o.host);
  } else if (!server.bind_to_port(o.host, port)) {
    port = -1;
  }
  if (port < 0) {
    std::cerr << "ombrelune-backend: cannot listen on " << o.host << ":" << o.port << "\n";
    return 1;
  }
  // Shared between this thread and the stopper: finished says that the accept loop has ended,
  // signalled that a signal asked for it.
  std::atomic<bool> finished{false}, signalled{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    // If the loop has already ended, the wake-up is the one sent below, not a request to stop.
    if (finished) return;
    signalled = true;
    std::cerr << "ombrelune-backend: stopping (" << (signal == SIGINT ? "SIGINT" : "SIGTERM")
              << ")\n";
    // A signal that comes before the accept loop has started is not lost: stop until it ends.
    while (!finished) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::string shown = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
  // endl flushes, so a program reading this line through a pipe learns the chosen port at once.
  std::cout << "listening on http://" << shown << ":" << port << std::endl;
  server.listen_after_bind();
  // listen returned: a signal stopped it, or it failed; then the stopper still waits.
  finished = true;
  // Wakes the stopper out of sigwait; without this the join would wait forever. The signal is
  // blocked in that thread, so it stays pending until sigwait takes it and does not kill the
  // process.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  // Ending without a signal counts as a failure, so the exit code tells a requested stop from a
  // broken server.
  if (!signalled) {
    std::cerr << "ombrelune-backend: the server failed\n";
    return 1;
  }
  std::cerr << "ombrelune-backend: stopped\n";
  return 0;
}

}  // namespace

// Exit codes are 2 for a bad command line, 1 for a failed run and 0 for success; --help exits with
// 0 inside ParseArguments.
int main(int argc, char** argv) {
  auto options = ParseArguments(argc, argv);
  if (!options) return 2;
  return options->grantRestore ? RunGrantRestore(*options) : RunServer(*options);
}
