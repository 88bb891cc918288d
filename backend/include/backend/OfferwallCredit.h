#pragma once
// The offerwall's server-to-server credit: the offerwall's server tells the game's backend that
// a player completed an offer and earned rubies, which the player then claims from the game
// ("onUpdateUserData" with an ObtainOfferwal... log), once.
//
// The body is a JSON object {"USER_ID": "<account>", "TRANSACTION_ID": "<offer completion id,
// 1-128 of A-Z a-z 0-9 _ ->", "AMOUNT": <rubies, 1-100000>, "TIME": <UTC ms>}; the signature
// is the lowercase hex HMAC-SHA256 of the body's bytes keyed with the secret the two servers
// share. Over HTTP both are POSTed to /offerwall/credit as {"body": "<the JSON text>",
// "signature": "<hex>"}.
#include <string>

namespace backend {

std::string SignOfferwallCredit(const std::string& secret, const std::string& body);
// Compares in constant time; false for an empty secret.
bool VerifyOfferwallCredit(const std::string& secret, const std::string& body,
                           const std::string& signature);

}  // namespace backend
