/*
 * Runs plain HTTP requests as queue packets. HttpPacketBase::Step sends the request on its first
 * running frame and polls it on later ones; subclasses only fill in the request in BuildRequest
 * and turn the outcome into their own callback's form in Deliver. HttpPoll joins the client's
 * callbacks to this polling through a shared State, which the callbacks write and the poll reads.
 * A null State means not started, so Cancel also returns a poll to its initial condition.
 */
#include "delivery/DownloadFilePacket.h"

#include <algorithm>
#include <mutex>

#include "delivery/DeliveryHttp.h"
#include "platform/Http.h"

namespace Tirvex {

// Written by the HTTP client's callbacks, which run on the main thread.
struct HttpPoll::State {
  bool finished = false;
  bool ok = false;
  std::string error;
  std::vector<uint8_t> body;
  uint64_t received = 0;
  uint64_t total = 0;
};

HttpPoll::~HttpPoll() {
  Cancel();
}

void HttpPoll::Start(const platform::HttpRequest& request) {
  // Holding the client keeps it alive during the request, since SharedHttp itself keeps only a
  // weak reference.
  m_Http = SharedHttp();
  m_State = std::make_shared<State>();
  // The callbacks hold the State weakly: once Cancel has dropped it, a late response finds nothing
  // to lock and is ignored.
  std::weak_ptr<State> weak = m_State;
  m_Id = m_Http->Send(
      request,
      [weak](const platform::HttpResponse& response) {
        auto state = weak.lock();
        if (!state) return;
        state->finished = true;
        state->ok = response.ok;
        if (response.ok) {
          state->body = response.body;
        } else {
          // The client's own text comes first. Without one, status 404 gives "HTTP status 404",
          // and status 0 leaves "request failed".
          state->error = response.error.empty() ? "request failed" : response.error;
          if (response.status != 0 && response.error.empty()) {
            state->error = "HTTP status " + std::to_string(response.status);
          }
        }
      },
      [weak](uint64_t received, uint64_t total) {
        if (auto state = weak.lock()) {
          state->received = received;
          state->total = total;
        }
      });
}

void HttpPoll::Cancel() {
  // Only an unfinished request is cancelled at the client; for a finished one just the State and
  // the client reference are released. A repeated call does nothing.
  if (m_State && !m_State->finished && m_Http) m_Http->Cancel(m_Id);
  m_State.reset();
  m_Http.reset();
}

bool HttpPoll::IsDone() const {
  return m_State && m_State->finished && m_State->ok;
}
bool HttpPoll::HasError() const {
  return m_State && m_State->finished && !m_State->ok;
}
std::string HttpPoll::Error() const {
  return m_State ? m_State->error : std::string();
}

float HttpPoll::Progress() const {
  if (!m_State) return 0;
  // A failed request also counts as 1, so progress alone does not tell success.
  if (m_State->finished) return 1;
  // The total is 0 until a progress callback supplies a size, and must not be divided by. After
  // that, 512 of 2048 bytes gives 0.25, and the cap covers more bytes arriving than announced.
  if (m_State->total == 0) return 0;
  return std::min(1.f, static_cast<float>(m_State->received) / static_cast<float>(m_State->total));
}

std::vector<uint8_t> HttpPoll::TakeBody() {
  // Moves the body out to avoid a copy, so it can be taken only once.
  return m_State ? std::move(m_State->body) : std::vector<uint8_t>{};
}

// --- HttpPacketBase

void HttpPacketBase::DisposePacket() {
  DownloadBasedPacket::DisposePacket();
  m_Poll.Cancel();
}

void HttpPacketBase::Step(const platform::FrameTime&) {
  if (!IsRunning()) return;
  if (!m_Poll.Started()) {
    platform::HttpRequest request;
    request.url = m_sPath;
    BuildRequest(request);
    m_Poll.Start(request);
    return;
  }
  if (m_Poll.IsDone()) {
    InvokeProgress(1);
    // An empty body on success is still a set optional, which keeps it distinct from the nullopt
    // of an error.
    Deliver({}, m_Poll.TakeBody());
  } else if (m_Poll.HasError()) {
    Deliver(m_Poll.Error(), std::nullopt);
  } else {
    InvokeProgress(m_Poll.Progress());
    return;
  }
  // This makes Started() false again. The request is not sent a second time because Finish clears
  // the running flag in the same step.
  m_Poll.Cancel();
  Finish();
}

// --- DownloadFilePacket

void DownloadFilePacket::DisposePacket() {
  HttpPacketBase::DisposePacket();
  m_ResultCallback = nullptr;
}

void DownloadFilePacket::BuildRequest(platform::HttpRequest& request) const {
  request.method = platform::HttpRequest::Method::Get;
}

void DownloadFilePacket::Deliver(const std::string& error,
                                 std::optional<std::vector<uint8_t>> body) {
  // Taken out before the call, so it runs at most once and may dispose the packet.
  auto callback = std::move(m_ResultCallback);
  m_ResultCallback = nullptr;
  if (callback) callback(error, std::move(body));
}

// --- DownloadTextPacket

void DownloadTextPacket::AddParameter(const std::string& key, const std::string& text) {
  // Fields keep their order and duplicates, unlike the headers of WWWGetPacket, where a later
  // value replaces an earlier one for the same key.
  m_Form.emplace_back(key, text);
}

void DownloadTextPacket::AddParameter(const std::string& key, int value) {
  m_Form.emplace_back(key, std::to_string(value));
}

void DownloadTextPacket::DisposePacket() {
  HttpPacketBase::DisposePacket();
  m_ResultCallback = nullptr;
}

void DownloadTextPacket::BuildRequest(platform::HttpRequest& request) const {
  request.method = platform::HttpRequest::Method::Post;
  request.formFields = m_Form;
}

void DownloadTextPacket::Deliver(const std::string& error,
                                 std::optional<std::vector<uint8_t>> body) {
  auto callback = std::move(m_ResultCallback);
  m_ResultCallback = nullptr;
  // The bytes become text unchanged, with no decoding. An error and an empty answer both give an
  // empty string, so callers must look at the error to tell them apart.
  if (callback) callback(error, body ? std::string(body->begin(), body->end()) : std::string());
}

// --- WWWGetPacket

void WWWGetPacket::DisposePacket() {
  HttpPacketBase::DisposePacket();
  m_ResultCallback = nullptr;
}

void WWWGetPacket::BuildRequest(platform::HttpRequest& request) const {
  request.method = platform::HttpRequest::Method::Get;
  for (const auto& [key, value] : m_DicOfHeader) request.headers.emplace_back(key, value);
}

void WWWGetPacket::Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) {
  auto callback = std::move(m_ResultCallback);
  m_ResultCallback = nullptr;
  if (callback) callback(error, body ? std::string(body->begin(), body->end()) : std::string());
}

}  // namespace Tirvex
