/*
 * Asks for a nickname, checks it locally and sends it to the server. The confirm button and the
 * input field's submit both lead to OnTouchConfirm, which trims the text, refuses an empty or
 * invalid name with a toast, and otherwise starts the request. The stored name changes and the
 * prompt pops in that request's callback. The ad banner is hidden while the prompt is open, and
 * DisposeObject deals with its return.
 */
#include "story/UIInputNickName.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIToast.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Node.h"
#include "platform/ui/TextMarkup.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"
#include "story/UITalkBox.h"

namespace {

// A refused name: the caution sound and the toast.
void Refuse(int textCode) {
  if (Tirvex::SoundManager::Exists())
    Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Caution);
  Tirvex::UIToast::Toast(textCode);
}

// The character classes of Unicode as the C library knows them, whatever the process locale.
locale_t UnicodeLocale() {
  // Created once and kept for the life of the process. newlocale returns null where C.UTF-8 is not
  // available, and IsLettersAndDigits then accepts ASCII letters and digits alone.
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
         c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string UIInputNickName::Trim(const std::string& text) {
  size_t end = text.size();
  // Find the first and last characters that are not white space, by whole UTF-8 characters.
  size_t firstKept = std::string::npos, lastKeptEnd = 0;
  for (size_t pos = 0; pos < end;) {
    size_t start = pos;
    char32_t c = ui::DecodeUtf8(text, pos);
    // If the decoder does not advance, one byte is stepped over, since the loop would otherwise
    // never end. That byte is then judged by whatever the decoder returned.
    if (pos == start) ++pos;
    if (!IsSpace(c)) {
      if (firstKept == std::string::npos) firstKept = start;
      // This is the position just behind the last kept character, so inner spaces survive: " a b "
      // keeps bytes 1 up to 4, which is "a b".
      lastKeptEnd = pos;
    }
  }
  if (firstKept == std::string::npos) return {};
  return text.substr(firstKept, lastKeptEnd - firstKept);
}

bool UIInputNickName::IsLettersAndDigits(const std::string& text) {
  if (text.empty()) return false;
  locale_t locale = UnicodeLocale();
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    char32_t c = ui::DecodeUtf8(text, pos);
    // Bytes that the decoder cannot get past make the name invalid, whereas Trim steps over them.
    if (pos == start) return false;
    bool ok = locale ? iswalnum_l(static_cast<wint_t>(c), locale) != 0
                     : (c < 0x80 && std::iswalnum(static_cast<wint_t>(c)));
    if (!ok) return false;
  }
  return true;
}

void UIInputNickName::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  ui::Node* input = GetNode()->Find("Frame/Input");
  m_InputNick = input ? input->GetComponent<ui::InputField>() : nullptr;
  if (!m_InputNick) ReportBindFailure("Frame/Input (input field)");
  BindHandler("OnBtnConfirm", [this] { OnBtnConfirm(); });
  if (m_InputNick) m_InputNick->onSubmit = [this](const std::string& text) { OnTouchConfirm(text); };
  if (AppLovinManager::Exists()) AppLovinManager::Instance().HideBanner();
}

void UIInputNickName::OnBtnConfirm() {
  if (m_InputNick) OnTouchConfirm(m_InputNick->value);
}

void UIInputNickName::OnTouchConfirm(const std::string& nick) {
  std::string name = Trim(nick);
  if (name.empty()) {
    Refuse(kTEXT_EMPTY);
    return;
  }
  if (!IsLettersAndDigits(name)) {
    Refuse(kTEXT_INVALID);
    return;
  }
  // The name is captured by value because the callback may run after this method has returned.
  NetworkManager::Instance().ReqChangeNick(name, [name] {
    DataManager::Instance().UserData().NICK = name;
    Tirvex::GameManager::Instance().Pop<UIInputNickName>();
  });
  // A failed request runs nothing: the prompt stays and may be confirmed again.
}

void UIInputNickName::DisposeObject() {
  TxLayer::DisposeObject();
  // Players who have removed ads do not get the banner back.
  if (AppLovinManager::Exists() && !DataManager::Instance().IsRemoveAd())
    AppLovinManager::Instance().ShowBanner();
  // Sent from disposal, so the talk box hears of the end whichever way the prompt is closed.
  Tirvex::GameManager::Instance().Notify<UITalkBox>(UITalkBox::kNOTIFY::EndInputNick);
}
