/*
 * Runs a packet's HTTP request by polling: Execute builds and starts it, and Step reports
 * progress, then looks for an error or a finished body. The subclass's Deliver hands over the
 * outcome before the completion runs.
 */
#include "delivery/BasedPacket.h"

#include "platform/Http.h"

namespace Tirvex {

void BasedPacket::Execute(std::function<void()> completion) {
  m_Completion = std::move(completion);
  m_bRunning = true;
  platform::HttpRequest request;
  request.url = m_Path;
  if (m_Form) {
    request.method = platform::HttpRequest::Method::Post;
    request.formFields = m_Form->fields;
    request.headers = m_Form->headers;
  }
  m_Poll.Start(request);
}

void BasedPacket::DisposePacket() {
  m_OnProgress = nullptr;
  m_Form.reset();
  m_Poll.Cancel();
}

void BasedPacket::InvokeProgress(float progress) {
  if (m_OnProgress) {
    // The copy keeps the function alive if the callback replaces m_OnProgress or disposes the
    // packet while it runs.
    auto callback = m_OnProgress;
    callback(progress);
  }
}

void BasedPacket::AddParameter(const std::string& key, const std::string& value) {
  if (!m_Form) m_Form.emplace();
  m_Form->fields.emplace_back(key, value);
}

void BasedPacket::AddHeader(const std::string& key, const std::string& value) {
  if (!m_Form) m_Form.emplace();
  m_Form->headers.emplace_back(key, value);
}

void BasedPacket::Step(const platform::FrameTime&) {
  if (!m_bRunning) return;
  InvokeProgress(m_Poll.Progress());
  if (m_Poll.HasError()) {
    Deliver(m_Poll.Error(), std::nullopt);
  } else if (m_Poll.IsDone()) {
    Deliver({}, m_Poll.TakeBody());
  } else {
    return;
  }
  // The run state is reset before the completion is called, so the completion may call Execute
  // again without its new state being wiped.
  m_Poll.Cancel();
  m_bRunning = false;
  auto completion = std::move(m_Completion);
  m_Completion = nullptr;
  if (completion) completion();
}

void TextPacket::DisposePacket() {
  BasedPacket::DisposePacket();
  m_Result = nullptr;
}

void TextPacket::Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) {
  // Moving the receiver out first means it gets one result at most and may set a new receiver from
  // inside the call.
  auto result = std::move(m_Result);
  m_Result = nullptr;
  // A missing body becomes empty text, so only the error text tells a failure from an empty
  // answer.
  if (result) result(error, body ? std::string(body->begin(), body->end()) : std::string());
}

void BytesPacket::DisposePacket() {
  BasedPacket::DisposePacket();
  m_Result = nullptr;
}

void BytesPacket::Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) {
  auto result = std::move(m_Result);
  m_Result = nullptr;
  if (result) result(error, std::move(body));
}

}  // namespace Tirvex
