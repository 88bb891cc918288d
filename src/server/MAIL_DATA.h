#pragma once
// A mail of the player's mailbox. Times are on the client clock; STDT/EDDT bound the window in
// which the mail can be seen (0 = open on that side); OPEN_DT and OBTAIN_DT record when it was
// opened and when its attachment was taken (0 = not yet).
#include <cstdint>
#include <string>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

struct BASED_MAIL_DATA {
  int64_t MAIL_ID = 0;
  std::string TITLE;
  std::string MESSAGE;
  int64_t STDT = 0;
  int64_t EDDT = 0;
  int64_t OPEN_DT = 0;
  int64_t OBTAIN_DT = 0;
  std::vector<Tirvex::ITEM_DATA> REWARD;
  // kMAIL_TYPE: Base 0, InApp 1, Puzzle 2, Coupon 3, Unpaid 4.
  int32_t TYPE = 0;
  std::string PAYLOAD;
  // The store transaction of an InApp mail.
  std::string TRANSACTION_ID;
};
TX_RECORD(BASED_MAIL_DATA, MAIL_ID, TITLE, MESSAGE, STDT, EDDT, OPEN_DT, OBTAIN_DT, REWARD, TYPE,
          PAYLOAD, TRANSACTION_ID)

// The texts of a mail in one language (LANGUAGE is a language's member name, "English").
struct MailLocalizationData {
  std::string LANGUAGE;
  std::string TITLE;
  std::string MESSAGE;
  std::string OPEN_URL;
};
TX_RECORD(MailLocalizationData, LANGUAGE, TITLE, MESSAGE, OPEN_URL)

struct MAIL_DATA : BASED_MAIL_DATA {
  // The product of an InApp mail.
  int32_t PID = 0;
  // A link the mail opens.
  std::string OpenURL;
  std::vector<MailLocalizationData> LOCALIZATION;
};
TX_RECORD(MAIL_DATA, MAIL_ID, TITLE, MESSAGE, STDT, EDDT, OPEN_DT, OBTAIN_DT, REWARD, TYPE, PAYLOAD,
          TRANSACTION_ID, PID, OpenURL, LOCALIZATION)
