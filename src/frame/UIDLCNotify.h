#pragma once
// The chapter screen's notification numbers (GameManager::Notify<UIDLC>), for the purchase
// handling below the lobby. The chapter screen takes them as its own kNOTIFY.
class UIDLC;

struct UIDLCNotify {
  enum kNOTIFY {
    PaymentComplete = 0,
  };
};
