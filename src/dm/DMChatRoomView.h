#pragma once
// What the chat engine asks of the chat room it plays into. UIDMChatRoom is the real one;
// tests play into a recording one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/records/DMData.h"
#include "dm/DMStoryData.h"

class DMChatRoomView {
 public:
  enum class kNOTIFY {
    Select = 0,
    ActiveButton = 1,
    ActiveParticleExit = 2,
    DeactiveParticleExit = 3
  };

  virtual ~DMChatRoomView() = default;

  // The character the chat is with (its name as the title).
  virtual void UpdateUI(int32_t charCode) = 0;
  virtual void UpdateBG(const std::string& imageName, std::function<void()> then) = 0;
  // One message; `then` runs once it is placed (never for a full-screen ending picture).
  virtual void UpdateScript(const DMIllustData& illust, const DMScriptData& script,
                            std::function<void()> then) = 0;
  virtual void UpdateSelect(const std::vector<DMSelectData>& options) = 0;
  // The closing marker.
  virtual void UpdateFinishDM() = 0;
  virtual void NotifyRoom(kNOTIFY notify) = 0;
  virtual bool IsSendEnabled() const = 0;
  // The affection gauge of a character; `then` runs when it has closed.
  virtual void ShowAffection(int32_t charCode, std::function<void()> then) = 0;
};
