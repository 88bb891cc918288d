#pragma once
// Packets of the small HTTP queue (PacketManager) for pictures and texts that are not content
// bundles (notice and banner pictures). A packet sends a GET of its path, or a POST of its form
// once any parameter or header has been added (headers travel only with the form), then reports
// progress each frame and its result once: TextPacket as text, BytesPacket as bytes, each with
// the error text (empty on success). A time-out of the HTTP client counts as an error.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "delivery/DownloadFilePacket.h"

namespace platform {
struct FrameTime;
}

namespace Tirvex {

class BasedPacket {
 public:
  std::function<void(float)> m_OnProgress;
  std::string m_Path;

  virtual ~BasedPacket() = default;

  // --- run, in slot order
  virtual void Execute(std::function<void()> completion);
  virtual void DisposePacket();
  // One frame of the run (called by the queue while it runs).
  virtual void Step(const platform::FrameTime& time);

  void SetProgressCallback(std::function<void(float)> callback) {
    m_OnProgress = std::move(callback);
  }
  void SetPath(const std::string& path) { m_Path = path; }
  const std::string& GetPath() const { return m_Path; }
  void InvokeProgress(float progress);

  // What the run sends (tests read it too).
  bool IsPost() const { return m_Form.has_value(); }

  void AddParameter(const std::string& key, const std::string& value);
  void AddHeader(const std::string& key, const std::string& value);

 protected:
  struct Form {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  virtual void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) = 0;

  std::optional<Form> m_Form;

 private:
  HttpPoll m_Poll;
  std::function<void()> m_Completion;
  bool m_bRunning = false;
};

class TextPacket : public BasedPacket {
 public:
  std::function<void(const std::string& error, const std::string& text)> m_Result;
  void SetResultCallback(std::function<void(const std::string&, const std::string&)> callback) {
    m_Result = std::move(callback);
  }
  void DisposePacket() override;

 protected:
  void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) override;
};

class BytesPacket : public BasedPacket {
 public:
  std::function<void(const std::string& error, std::optional<std::vector<uint8_t>> bytes)> m_Result;
  void SetResultCallback(
      std::function<void(const std::string&, std::optional<std::vector<uint8_t>>)> callback) {
    m_Result = std::move(callback);
  }
  void DisposePacket() override;

 protected:
  void Deliver(const std::string& error, std::optional<std::vector<uint8_t>> body) override;
};

}  // namespace Tirvex
