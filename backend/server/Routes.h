#pragma once
// The backend's HTTP routes: the remote functions, the sandbox sign-in and the content folder,
// behind the per-address rate limits.
#include <memory>

#include "ContentFiles.h"
#include "HttpServer.h"
#include "RateLimiter.h"  // the backend's, keyed here by address
#include "backend/Backend.h"

class Routes {
 public:
  // content may be null (no content folder).
  Routes(backend::Backend& backend, const ContentFiles* content,
         const backend::HttpSettings& settings);

  // Thread-safe.
  HttpResponse operator()(const HttpRequest& request);

 private:
  HttpResponse Function(const HttpRequest& request, const std::string& name);
  HttpResponse Auth(const HttpRequest& request, const std::string& what);
  HttpResponse OfferwallCredit(const HttpRequest& request);
  HttpResponse Content(const std::string& path);

  backend::Backend& m_Backend;
  const ContentFiles* m_Content;
  backend::RateLimiter m_PerAddress;  // calls and sign-ups of each address
};
