#pragma once
// The backend platform over HTTP to an ombrelune-backend server (the setting "backend.url",
// for example "http://127.0.0.1:8787"):
//   POST <url>/fn/<name>       body {"data": <data>}, "Authorization: Bearer <token>" when
//                              signed in; 2xx answers {"result": "<text>"}, any other status
//                              {"error": {"status", "message"}}
//   POST <url>/auth/anonymous  answers {"uid", "token"}
//   POST <url>/auth/provider   body {"provider", "credential"}; answers {"uid", "token"}
//   POST <url>/auth/session    (bearer) answers {"uid"} while the session is valid
//   POST <url>/auth/signout    (bearer)
//
// Requests run on worker threads with libcurl (kept-alive connections, one per worker);
// redirects are not followed, so the token goes to no other address. Function names are
// limited to letters, digits and "_" so they cannot change the address. Settings:
// "backend.timeoutSeconds" (30) bounds a whole request, "backend.connectSeconds" (10) the
// connection.
#include <string>

#include "platform/backend/SessionBackendPlatform.h"

namespace platform {

class HttpBackendPlatform : public SessionBackendPlatform {
 public:
  // `baseUrl` is an http:// or https:// address; a trailing "/" is dropped. An unusable
  // address makes every request fail (and the dependency check report it).
  explicit HttpBackendPlatform(std::string baseUrl, int workers = 4);
  ~HttpBackendPlatform() override;

  const std::string& BaseUrl() const { return m_BaseUrl; }
  // Whether `url` is an address this transport can use.
  static bool IsUsableUrl(const std::string& url);

 protected:
  bool Check(std::string* why) override;
  CallResult Call(const std::string& token, const std::string& name,
                  const std::string& jsonData) override;
  Session SignInAnonymous() override;
  Session SignInWithProvider(const std::string& provider, const std::string& credential) override;
  Session CheckSession(const std::string& token) override;
  void EndSession(const std::string& token) override;
  CallResult Credit(const std::string& body, const std::string& signature) override;

 private:
  struct Reply {
    bool reached = false;  // an HTTP answer came back
    long status = 0;
    std::string body;
    std::string error;  // transport failure
  };
  Reply Post(const std::string& path, const std::string& body, const std::string& token) const;
  Session ReadSession(const Reply& reply, bool withToken) const;

  std::string m_BaseUrl;
  bool m_Usable = false;
  double m_TimeoutSeconds = 30;
  double m_ConnectSeconds = 10;
};

}  // namespace platform
