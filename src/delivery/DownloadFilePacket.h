#pragma once
// The plain HTTP packets of the download queue:
// - DownloadFilePacket: GET of the path; result (error text, bytes), no bytes on error;
// - DownloadTextPacket: POST of its form fields to the path; result (error text, text), an
//   empty text on error; it may keep the busy indicator up after it ends (SetDoNotHideProgress);
// - WWWGetPacket: GET with the headers added; result (error text, text), empty on error.
// Each frame while the request runs the packet reports its progress. A request that fails,
// times out (the HTTP client's limits) or answers a non-2xx status is an error with its reason.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "delivery/DownloadBasedPacket.h"

namespace platform {
class Http;
struct HttpRequest;
struct HttpResponse;
}  // namespace platform

namespace Tirvex {

// One HTTP request polled each frame; shared by the queued packets of both queues.
class HttpPoll {
 public:
  ~HttpPoll();
  void Start(const platform::HttpRequest& request);
  void Cancel();
  bool Started() const { return m_State != nullptr; }
  bool IsDone() const;  // finished with success
  bool HasError() const;
  float Progress() const;
  std::string Error() const;
  std::vector<uint8_t> TakeBody();

 private:
  struct State;
  std::shared_ptr<platform::Http> m_Http;
  std::shared_ptr<State> m_State;
  uint64_t m_Id = 0;
};

class HttpPacketBase : public DownloadBasedPacket {
 public:
  void DisposePacket() override;
  void Step(const platform::FrameTime& time) override;

 protected:
  virtual void BuildRequest(platform::HttpRequest& request) const = 0;
  // The result: error text, and the body when the request succeeded.
  virtual void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) = 0;

 private:
  HttpPoll m_Poll;
};

class DownloadFilePacket : public HttpPacketBase {
 public:
  using ResultCallback =
      std::function<void(const std::string& error, std::optional<std::vector<uint8_t>> bytes)>;
  ResultCallback m_ResultCallback;

  void SetResultCallback(ResultCallback callback) { m_ResultCallback = std::move(callback); }
  void DisposePacket() override;

 protected:
  void BuildRequest(platform::HttpRequest& request) const override;
  void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) override;
};

class DownloadTextPacket : public HttpPacketBase {
 public:
  using ResultCallback = std::function<void(const std::string& error, const std::string& text)>;
  ResultCallback m_ResultCallback;
  std::vector<std::pair<std::string, std::string>> m_Form;
  bool m_IsDoNotHideProgress = false;

  void SetResultCallback(ResultCallback callback) { m_ResultCallback = std::move(callback); }
  void AddParameter(const std::string& key, const std::string& text);
  void AddParameter(const std::string& key, int value);
  void SetDoNotHideProgress(bool doNotHide) { m_IsDoNotHideProgress = doNotHide; }
  bool IsDoNotHideProgress() const { return m_IsDoNotHideProgress; }
  void DisposePacket() override;

 protected:
  void BuildRequest(platform::HttpRequest& request) const override;
  void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) override;
};

class WWWGetPacket : public HttpPacketBase {
 public:
  using ResultCallback = std::function<void(const std::string& error, const std::string& text)>;
  ResultCallback m_ResultCallback;
  std::map<std::string, std::string> m_DicOfHeader;

  void SetResultCallback(ResultCallback callback) { m_ResultCallback = std::move(callback); }
  void AddHeader(const std::string& key, const std::string& value) { m_DicOfHeader[key] = value; }
  void DisposePacket() override;

 protected:
  void BuildRequest(platform::HttpRequest& request) const override;
  void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) override;
};

}  // namespace Tirvex
