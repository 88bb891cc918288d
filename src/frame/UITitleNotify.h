#pragma once
// The title screen's notification numbers (GameManager::Notify<UITitle>). The title sits in
// the lobby layer; the sign-in, the validation screen and the notices below it address it
// through the registry with these numbers and the declaration of its name, never its header.
class UITitle;

struct UITitleNotify {
  enum class kNOTIFY : int {
    LoginSuccess = 0,
    LoginFailur = 1,
    SignOut = 2,
    ExitNotice = 3,
    SuccessValidation = 4,
    ShowAppOpenAd = 5,
  };
};
