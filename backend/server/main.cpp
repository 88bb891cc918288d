// ombrelune-backend: the reference backend's HTTP server, and the operator's commands.
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ContentFiles.h"
#include "HttpServer.h"
#include "Routes.h"
#include "ServerConfig.h"
#include "backend/Backend.h"

namespace {

// Turns one command line into one of three runs: serving the game over HTTP, granting a restore,
// or putting a mail into player records. main has the arguments parsed into an Options value, and
// that value alone decides which Run function takes over. The two store commands do their work and
// return a status, while the server prepares everything first and then stays in its run loop.
// Settings come from the operator's configuration file, and the store may be named there or on the
// command line. Expected failures are printed and become a non-zero exit status.
constexpr const char* kUsage = R"(Usage:
  ombrelune-backend [--db STORE] --server-config FILE [--listen HOST:PORT] [--content-dir DIR]
  ombrelune-backend grant-restore (--db STORE | --server-config FILE) --target UID --caller UID
  ombrelune-backend send-mail [--db STORE] --server-config FILE [--tables DIR]
                              (--to UID | --all) --mail FILE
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
  --db STORE              the store: a SQLite file (created when missing), or a PostgreSQL
                          database as postgresql://[user@]host[:port]/dbname[?...] (the schema
                          is created there); without it, the configuration's BACKEND.DATABASE
  --server-config FILE    operator configuration (see backend/README.md)
  --content-dir DIR       serve DIR under /content/

grant-restore lets account --caller restore the record of account --target into its own,
once (after support has verified that the caller owns the target).

send-mail puts the mail described by the JSON file --mail (texts per language, rewards, window;
see backend/README.md) into the record of account --to, or of every player with --all; each
player finds it at the next sign-in. The rewards are checked against the game tables of the
configuration's BACKEND.TABLES_DIR, or of --tables.

The sandbox providers' secret may also come from OMBRELUNE_SANDBOX_PROVIDER_SECRET.

Several backend processes on one PostgreSQL database serve the same players safely: sessions,
restore grants, purchase transactions and rate limits live in the database, and each call is
one serializable transaction (a call that loses a race with another on the same record is run
again, and after a few tries answered "ABORTED" with nothing written). Start each process with
the same --db postgresql://... and --server-config, on its own --listen address, and put a
reverse proxy in front that spreads /fn/ and /auth/ over them and serves the built content
folder itself under /content/ (backend/nginx.example.conf). Keep a password out of the command
line: libpq reads PGPASSWORD or ~/.pgpass. A SQLite file is for one process only.
)";

// An empty string means the option was not given. With both grantRestore and sendMail false the
// program serves; they are never both true, since only the first argument can set one of them.
struct Options {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string db;
  std::string serverConfig;
  std::string contentDir;
  std::string target, caller;
  bool grantRestore = false;
  // send-mail
  bool sendMail = false;
  bool toAll = false;
  std::string to, mailFile, tablesDir;
};

// Takes HOST:PORT, [IPv6]:PORT or a port alone. Options are written only after the whole text has
// passed, so a refused value leaves the defaults in place.
bool ParseListen(const std::string& text, Options& o) {
  std::string host, port;
  if (!text.empty() && text[0] == '[') {  // [IPv6]:port
    // For "[::1]:8787" the bracket closes at index 4, the host becomes "::1" and the port text
    // starts at index 6.
    size_t close = text.find(']');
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
  // Digits only, and at most five of them, keeps std::stoi from throwing: the largest text that
  // passes, "99999", fits an int and is then refused by the range check.
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  int p = std::stoi(port);
  if (p > 65535) return false;
  if (!host.empty()) o.host = host;
  o.port = p;
  return true;
}

// The command word counts only as the first argument. An option that belongs to another mode falls
// through to the last branch and is reported as bad, so "--to" is refused when serving.
std::optional<Options> ParseArguments(int argc, char** argv) {
  Options o;
  int i = 1;
  if (argc > 1 && std::string(argv[1]) == "grant-restore") {
    o.grantRestore = true;
    i = 2;
  } else if (argc > 1 && std::string(argv[1]) == "send-mail") {
    o.sendMail = true;
    i = 2;
  }
  const bool serving = !o.grantRestore && !o.sendMail;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    // Reads the option's value by moving the loop's own index, so the loop does not see the value
    // as an option. False means the option was the last argument.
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
    } else if (a == "--listen" && serving) {
      ok = value(listen) && ParseListen(listen, o);
    } else if (a == "--db") {
      ok = value(o.db);
    } else if (a == "--server-config") {
      ok = value(o.serverConfig);
    } else if (a == "--tables" && o.sendMail) {
      ok = value(o.tablesDir);
    } else if (a == "--to" && o.sendMail) {
      // An empty value is refused because an empty uid stands for every player further on.
      ok = value(o.to) && !o.to.empty();
    } else if (a == "--all" && o.sendMail) {
      o.toAll = true;
    } else if (a == "--mail" && o.sendMail) {
      ok = value(o.mailFile);
    } else if (a == "--content-dir" && serving) {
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
  // The store may come from the configuration's BACKEND.DATABASE.
  bool complete =
      (!o.db.empty() || !o.serverConfig.empty()) &&
      (o.grantRestore ? !o.target.empty() && !o.caller.empty() : !o.serverConfig.empty());
  // Exactly one of --to and --all: a forgotten --to must not mail everyone.
  if (o.sendMail) complete = complete && !o.mailFile.empty() && (o.to.empty() == o.toAll);
  // With both --to and --all the last test compares false with true, and with neither it compares
  // true with false, so both cases end here.
  if (!complete) {
    std::cerr << "ombrelune-backend: missing options\n" << kUsage;
    return std::nullopt;
  }
  return o;
}

// Each connection takes a descriptor, and so do the store and the files being sent: the soft
// limit is raised as far as the connection limit needs and the hard limit allows.
void RaiseDescriptorLimit(int maxConnections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // For 1000 connections this asks for 2064 descriptors.
  rlim_t wanted = rlim_t(maxConnections) * 2 + 64;
  // A limit that is already high enough is left alone, never lowered.
  if (limit.rlim_cur >= wanted) return;
  // The soft limit cannot go above the hard one, so the request is capped. A failure here is
  // ignored and the server starts with the limit it has.
  limit.rlim_cur = std::min(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

// A store given with --db wins, and the configuration is then not read at all. ParseArguments has
// made sure that one of the two is present.
int RunGrantRestore(const Options& o) {
  std::string db = o.db;
  if (db.empty()) {
    try {
      db = backend::ServerConfig::Load(o.serverConfig).database;
    } catch (const std::exception& e) {
      std::cerr << "ombrelune-backend: " << e.what() << "\n";
      return 1;
    }
  }
  std::string message;
  bool ok = backend::Backend::GrantRestore(db, o.target, o.caller, &message);
  (ok ? std::cout : std::cerr) << "ombrelune-backend: " << message << "\n";
  return ok ? 0 : 1;
}

// Declared ahead because RunSendMail hands it to the backend before its definition.
void Log(const std::string& line);

// The mail file is opened and read before the backend, so an unreadable file ends the command
// without touching the store.
int RunSendMail(const Options& o) {
  std::ifstream in(o.mailFile, std::ios::binary);
  if (!in) {
    std::cerr << "ombrelune-backend: cannot read " << o.mailFile << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  backend::BackendOptions options;
  options.databasePath = o.db;
  options.serverConfigPath = o.serverConfig;
  options.tablesDir = o.tablesDir;
  options.log = Log;
  std::string message;
  auto backend = backend::Backend::Open(options, &message);
  if (!backend) {
    Log(message);
    return 1;
  }
  // The empty uid addresses every player. A negative result means failure; zero players reached
  // still exits with status 0.
  int reached = backend->SendMail(o.toAll ? "" : o.to, text.str(), &message);
  (reached >= 0 ? std::cout : std::cerr) << "ombrelune-backend: " << message << "\n";
  return reached >= 0 ? 0 : 1;
}

void Log(const std::string& line) {
  // One write per line, so that lines from several threads never interleave.
  std::string out = "ombrelune-backend: " + line + "\n";
  std::fwrite(out.data(), 1, out.size(), stderr);
}

int RunServer(const Options& o) {
  backend::HttpSettings http;
  try {
    http = backend::ServerConfig::Load(o.serverConfig).http;
  } catch (const std::exception& e) {
    Log(e.what());
    return 1;
  }
  backend::BackendOptions options;
  options.databasePath = o.db;
  options.serverConfigPath = o.serverConfig;
  options.log = Log;
  std::string error;
  auto backend = backend::Backend::Open(options, &error);
  if (!backend) {
    Log(error);
    return 1;
  }
  std::unique_ptr<ContentFiles> content;
  if (!o.contentDir.empty()) {
    try {
      content = std::make_unique<ContentFiles>(o.contentDir);
    } catch (const std::exception& e) {
      Log(e.what());
      return 1;
    }
  }
  // Done before the server listens, so the higher limit is in place when connections arrive.
  RaiseDescriptorLimit(http.maxConnections);

  // Routes keeps a reference to the backend and a bare pointer to the content, null without
  // --content-dir. Both are declared earlier, so they are destroyed after it.
  Routes routes(*backend, content.get(), http);
  // std::ref makes the server call this one object, whose rate limiter holds the counts of each
  // address, instead of a copy.
  HttpServer server(http, std::ref(routes), Log);
  int port = 0;
  try {
    // The returned port is the one really bound, which differs from the requested one when that
    // was 0.
    port = server.Listen(o.host, o.port);
  } catch (const std::exception& e) {
    Log("cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + e.what());
    return 1;
  }
  std::string shown = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
  // std::endl flushes, so a process reading this through a pipe gets the address before Run
  // blocks.
  std::cout << "listening on http://" << shown << ":" << port << std::endl;
  server.Run();
  Log("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = ParseArguments(argc, argv);
  // Status 2 marks a bad command line, apart from the 1 of a run that failed.
  if (!options) return 2;
  if (options->grantRestore) return RunGrantRestore(*options);
  if (options->sendMail) return RunSendMail(*options);
  return RunServer(*options);
}
