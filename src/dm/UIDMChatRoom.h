#pragma once
// The chat room: the messages of one chat as bubbles stacked downwards in a scrolling list,
// the Send button, the reply options, the speed buttons and the full-screen ending picture.
// The chat engine plays into it (DMChatRoomView); the room tells the engine when the player
// sends, picks a reply or changes the speed, and when it closes.
//
// A Button line (a message the player sends) shows the typing indicator and holds the chat
// until Send is tapped; when it offers a choice, Send opens the options instead. The list
// follows the newest bubble once the messages outgrow the view.
//
// Template nodes: "Top/Title" (label), "Top/Exit" (button OnTouchExit) with "Top/Exit/Highlight";
// "Background" (sprite, the chat background); "Scroll" (scroll view) and its content;
// "Choices" (hidden) with "Choices/Slots"; "Bottom/Send" (button OnTouchSend, sprite);
// "Bottom/Speed/0".."Bottom/Speed/3" (buttons OnTouchSpeed); "Ending" (texture).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "dm/DMChatRoomView.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class ScrollView;
class Sprite;
class Texture;
}  // namespace ui

class UIDMChatSlot;
class UIDMSelectSlot;

class UIDMChatRoom : public Tirvex::TxLayer, public DMChatRoomView {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_CHAT_ROOM;
  static constexpr const char* kBG_ATLAS = "DM";
  static constexpr float kSELECT_SPACE = 96;
  // The list pins to its bottom once the messages are this much taller than the view.
  static constexpr float kPIN_MARGIN = 5;

  static void RegisterTemplateClasses();

  // --- life cycle
  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  void OnEscapeEvent() override;
  void Notify(int value) override;

  // --- what the engine asks
  void UpdateUI(int32_t charCode) override;
  void UpdateBG(const std::string& imageName, std::function<void()> then) override;
  void UpdateScript(const DMIllustData& illust, const DMScriptData& script,
                    std::function<void()> then) override;
  void UpdateSelect(const std::vector<DMSelectData>& options) override;
  void UpdateFinishDM() override;
  void NotifyRoom(kNOTIFY notify) override;
  bool IsSendEnabled() const override { return m_bSendEnabled; }
  void ShowAffection(int32_t charCode, std::function<void()> then) override;

  // --- handlers
  void OnTouchSend();
  void OnTouchSpeed();
  void OnTouchExit();

  // --- what is on screen
  const std::vector<UIDMChatSlot*>& ChatSlots() const { return m_ListOfChatSlot; }
  const std::vector<UIDMSelectSlot*>& SelectSlots() const { return m_ListOfSelectSlot; }
  bool IsChoicesOpen() const;
  bool IsExitHighlighted() const;
  bool IsEndingShown() const;
  int SpeedIndex() const { return m_SpeedIndex; }
  int SpeedCount() const { return int(m_ListOfSpeed.size()); }
  // How far the bubbles reach below the top of the list.
  float StackedHeight() const { return -m_StackY; }

 private:
  void ShowSpeed();
  void SetSendEnabled(bool enabled);
  void HideLastBubble();
  void DropOptions();
  void PinScroll();

  // --- bound to the template
  ui::Label* m_LabelTitle = nullptr;
  ui::Node* m_RootOfExitHighlight = nullptr;
  ui::Sprite* m_SpriteBG = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Node* m_RootOfContent = nullptr;
  ui::Node* m_RootOfChoices = nullptr;
  ui::Node* m_RootOfChoiceSlots = nullptr;
  ui::Sprite* m_SpriteSend = nullptr;
  std::vector<ui::Node*> m_ListOfSpeed;
  ui::Texture* m_TextureEnding = nullptr;

  // --- state
  std::vector<UIDMChatSlot*> m_ListOfChatSlot;
  std::vector<UIDMSelectSlot*> m_ListOfSelectSlot;
  float m_StackY = 0;
  bool m_bSendEnabled = false;
  int m_SpeedIndex = 0;
  // The ending picture's fade: from, to, over how long, how far.
  bool m_bEndingFade = false;
  float m_EndingFrom = 0;
  float m_EndingTo = 1;
  float m_EndingTime = 0;
  float m_EndingElapsed = 0;
};
