#pragma once
// A store receipt as the backend checks it: the receipt text the store signed and its
// signature (Ed25519, Base64), verified with the store's public key (PEM) from the server
// configuration. The backend never holds the private key.
//
// The receipt text is a JSON object: {"productId": "<store product number>",
// "transactionId": "<id>", "purchaseTime": <UTC ms>, "purchaseState": 0, "payload": "<text>"}.
#include <cstdint>
#include <optional>
#include <string>

namespace backend {

struct StoreReceipt {
  std::string productId;
  std::string transactionId;
  int64_t purchaseTime = 0;
  int purchaseState = 0;  // 0 purchased, 1 cancelled, 2 refunded, 4 deferred
  std::string payload;

  // The receipt when the signature holds and the text has every field; nullopt and *why
  // otherwise. A public key that does not load is a refusal too.
  static std::optional<StoreReceipt> Verify(const std::string& text, const std::string& signature,
                                            const std::string& publicKeyPem, std::string* why);
};

}  // namespace backend
