#pragma once
// The event popup: the running events shown one after another. Each shows its title, a
// picture or a text, a description, an optional count-down to its end and an action button
// (buy the product, open the offerwall or a link, go to a screen). The back key shows the next
// event; the popup closes after the last one, and when its button leads to another screen
// (the events left show at the next visit of the lobby). An event with a time window moves on by
// itself when its window ends.
//
// Time is the popup's own: the time given when it opened plus the whole seconds the frames
// have counted since (on the client clock, as the events' windows are).
//
// Template nodes: "Frame/Title", "Frame/Text/Content", "Frame/Desc", "Frame/Expire",
// "Frame/Button/Label" (labels), "Frame/Image" (with "Frame/Image/Texture", a texture),
// "Frame/Text", "Frame/Button" (button OnTouch), "Frame/Close" (button OnBtnClose).
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "content/records/EventData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Texture;
}  // namespace ui

class UIBaseEventPopup : public Tirvex::TxLayer {
 public:
  using kACTION = Ombrelune::EventActionData::kTYPE;
  // Opens what an event's button leads to (the offerwall, the hallway, the messages, the
  // cards, the shop); false when this build has no such screen. Set by the layer that owns
  // those screens.
  using ActionOpener = std::function<bool(kACTION action)>;
  static void SetActionOpener(ActionOpener opener);

  // Bundle texts of the buttons.
  static constexpr int kTEXT_OFFERWALL = 20000;
  static constexpr int kTEXT_OPEN_URL = 20001;
  static constexpr int kTEXT_GO = 20006;
  static constexpr int kTEXT_SHOP = 20024;
  static constexpr int kTEXT_BUY = 600198;
  static constexpr int kTEXT_ALREADY_BOUGHT = 20004;
  static constexpr int kTEXT_DEFAULT_BUTTON = 600001;  // a local text

  ui::Label* m_LabelOfTitle = nullptr;
  ui::Node* m_RootOfImageContent = nullptr;
  ui::Texture* m_TextureOfContent = nullptr;
  ui::Node* m_RootOfTextContent = nullptr;
  ui::Label* m_LabelOfContent = nullptr;
  ui::Label* m_LabelOfDesc = nullptr;
  ui::Label* m_LabelOfExpire = nullptr;
  ui::Label* m_LabelOfButton = nullptr;
  std::deque<Ombrelune::EventData> m_QueueOfData;
  std::optional<Ombrelune::EventData> m_CurrentData;
  float m_Tick = 0;
  int64_t m_RemainTime = 0;
  int m_OfferwallExpireStringIndex = 0;
  int m_DefaultExpireStringIndex = 0;
  int64_t m_ServerDT = 0;

  void SetExpireStringIndex(int defaultCode, int offerwallCode);
  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void OnEscapeEvent() override;
  // Queues the events of `list` that run now, in order, and shows the first (or closes).
  void UpdateUI(const std::vector<Ombrelune::EventData>& list, int64_t serverDT);
  void OnTouch();

  // The popup's time now.
  int64_t Now() const { return m_ServerDT + m_Seconds * 1000; }
  // Whether the event may be queued at `now`.
  static bool IsShown(const Ombrelune::EventData& event, int64_t now);
  // "HH", "MM", "SS" of the default expiry text (at least two digits each).
  static std::vector<std::string> RemainParts(int64_t seconds);

 protected:
  // Takes the popup away (the registered screen pops itself).
  virtual void Close();
  bool m_bClosing = false;

 private:
  void ShowNext();
  void ShowExpire();
  int64_t m_Seconds = 0;     // whole seconds counted since opening
  float m_SecondTick = 0;    // the part of a second not counted yet
  bool m_bHasTimer = false;  // the shown event counts down
  bool m_bCloseRequested = false;
};
