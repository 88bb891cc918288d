/*
 * Plays a billing service inside the process. Requests do not answer their caller directly:
 * Initialize and InitiatePurchase queue an action through Later, and the listener hears the
 * outcome when the scheduler or Advance runs it. A new purchase is added to m_Pending and written
 * to the pending file before Deliver signs a receipt and hands it to the listener. It stays there
 * until the listener answers Complete or ConfirmPendingPurchase is called, and Initialize delivers
 * again the purchased entries still in the file. InitiatePurchase finds only products that a
 * successful Initialize has put into m_Products, so initialization has to finish first.
 */
#include "platform/sandbox/SandboxStore.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace platform {
namespace {

int64_t UtcNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Twelve random bytes become "SBX." and 24 hex digits. The result is empty when the random
// generator fails, which InitiatePurchase reports as a failed purchase.
std::string NewTransactionId() {
  unsigned char bytes[12];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  static const char* kHex = "0123456789abcdef";
  std::string id = "SBX.";
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

// "1234567" -> "1,234,567" (or with another separator).
std::string Grouped(long long whole, char separator) {
  std::string digits = std::to_string(whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three: for "1234567"
    // that is before i = 1 (six left) and i = 4 (three left). The i > 0 test keeps "123" from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

// Each lookup passes the member's present value as the fallback, so a missing setting keeps the
// default from the struct.
SandboxStoreOptions SandboxStoreOptions::FromSettings() {
  SandboxStoreOptions o;
  auto& s = Settings::Instance();
  o.initialize = s.GetString("store.sandbox.initialize", o.initialize);
  o.purchase = s.GetString("store.sandbox.purchase", o.purchase);
  o.answerSeconds = s.GetNumber("store.sandbox.answerSeconds", o.answerSeconds);
  o.deferredSeconds = s.GetNumber("store.sandbox.deferredSeconds", o.deferredSeconds);
  o.currency = s.GetString("store.sandbox.currency", o.currency);
  o.defaultPrice = s.GetNumber("store.sandbox.defaultPrice", o.defaultPrice);
  o.privateKey = s.GetString("store.sandbox.privateKey");
  o.pendingFile = s.GetString("store.sandbox.pendingFile", o.pendingFile);
  // The price table is an object, so it is walked in the settings tree itself. An entry that is
  // negative or not a number is skipped, and that product then costs defaultPrice.
  const Json& root = s.Root();
  if (auto store = root.find("store"); store != root.end() && store->is_object())
    if (auto sandbox = store->find("sandbox"); sandbox != store->end() && sandbox->is_object())
      if (auto prices = sandbox->find("prices"); prices != sandbox->end() && prices->is_object())
        for (const auto& [id, price] : prices->items())
          if (price.is_number() && price.get<double>() >= 0) o.prices[id] = price.get<double>();
  return o;
}

SandboxStore::SandboxStore(SandboxStoreOptions options) : m_Options(std::move(options)) {}

SandboxStore::~SandboxStore() {
  *m_Alive = false;
}

// Forgets the listener and drops every answer not yet given. Actions already handed to a scheduler
// cannot be taken back, so they are disarmed through the old flag; the fresh one lets the store be
// initialized again afterwards.
void SandboxStore::Detach() {
  m_Listener = nullptr;
  *m_Alive = false;
  m_Alive = std::make_shared<bool>(true);
  m_Due.clear();
}

// Wraps the action so that it runs only while the flag current at this moment is still true. The
// weak pointer matters because the actions capture `this`: once the store is destroyed the lock
// fails and the store is not touched.
void SandboxStore::Later(double seconds, std::function<void()> fn) {
  std::weak_ptr<bool> alive = m_Alive;
  auto guarded = [alive, fn = std::move(fn)] {
    if (auto a = alive.lock(); a && *a) fn();
  };
  if (m_Scheduler) {
    m_Scheduler(seconds, std::move(guarded));
  } else {
    // Kept as an absolute time on m_Clock, which only Advance moves.
    m_Due.emplace_back(m_Clock + seconds, std::move(guarded));
  }
}

void SandboxStore::Advance(double seconds) {
  m_Clock += seconds;
  // Answers may schedule more; run what is due, in order, until nothing is.
  for (;;) {
    // Picks the earliest due entry. The strict comparison leaves entries with equal times in the
    // order they were added, and the 1e-9 absorbs rounding: ten steps of 0.1 add up to slightly
    // less than 1.
    auto it = m_Due.end();
    for (auto i = m_Due.begin(); i != m_Due.end(); ++i)
      if (i->first <= m_Clock + 1e-9 && (it == m_Due.end() || i->first < it->first)) it = i;
    if (it == m_Due.end()) return;
    // Taken out of the list before it runs, since the action may add to m_Due or clear it through
    // Detach. The clock already stands at its new value here: after Advance(5) from 0, a
    // two-second delay requested by an answer is due at 7.
    auto fn = std::move(it->second);
    m_Due.erase(it);
    fn();
  }
}

// Works on rounded hundredths so that binary fractions do not show: 4.99 becomes 499, then 4 and
// "99". Won and yen have no decimals and round the price itself, so 5900 gives "₩5,900". An
// unlisted currency gets its code after the number.
std::string SandboxStore::FormatPrice(double price, const std::string& currency) {
  const long long cents = std::llround(price * 100);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%02lld", cents % 100);
  if (currency == "KRW") return "\u20A9" + Grouped(std::llround(price), ',');
  if (currency == "JPY") return "\u00A5" + Grouped(std::llround(price), ',');
  if (currency == "EUR") return Grouped(cents / 100, '.') + "," + fraction + " \u20AC";
  if (currency == "USD") return "$" + Grouped(cents / 100, ',') + "." + fraction;
  return Grouped(cents / 100, ',') + "." + fraction + " " + currency;
}

// Returns the signature as base64, or an empty string when the key is missing, unreadable, not
// Ed25519, or signing fails. Failures share one exit so that the OpenSSL objects are freed on
// every path; their free functions accept null.
std::string SandboxStore::Sign(const std::string& text, const std::string& privateKeyPem) {
  if (privateKeyPem.empty()) return {};
  BIO* bio = BIO_new_mem_buf(privateKeyPem.data(), int(privateKeyPem.size()));
  EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  std::string out;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char sig[64];
  size_t length = sizeof sig;
  // Ed25519 does its own hashing, so no digest is named, and the text is signed in one call rather
  // than in updates.
  if (key && ctx && EVP_PKEY_id(key) == EVP_PKEY_ED25519 &&
      EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
      EVP_DigestSign(ctx, sig, &length, reinterpret_cast<const unsigned char*>(text.data()),
                     text.size()) == 1) {
    // Room for 64 signature bytes in base64: 4 * ((64 + 2) / 3) + 1 = 89, which is 88 characters
    // and the terminating zero that EVP_EncodeBlock writes.
    unsigned char encoded[4 * ((sizeof sig + 2) / 3) + 1];
    int n = EVP_EncodeBlock(encoded, sig, int(length));
    out.assign(reinterpret_cast<char*>(encoded), size_t(n));
  }
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  return out;
}

// The signature covers the exact bytes of receipt.data. Parsing and writing that text again could
// change them, so it has to travel unchanged to whoever verifies it.
StoreReceipt SandboxStore::ReceiptOf(const Purchase& p) const {
  Json r = Json::object();
  r["productId"] = p.productId;
  r["transactionId"] = p.transactionId;
  r["purchaseTime"] = p.purchaseTime;
  r["purchaseState"] = static_cast<int>(p.state);
  r["payload"] = p.payload;
  StoreReceipt receipt;
  receipt.data = r.dump();
  receipt.signature = Sign(receipt.data, m_Options.privateKey);
  if (receipt.signature.empty()) LogError("sandbox store: no usable private key to sign with");
  return receipt;
}

// Reverses ReceiptOf. A field that is absent or of another type reads as empty or 0, and a receipt
// without a product id gives no entries at all.
std::vector<StoreReceiptEntry> Store::ReadReceipt(const StoreReceipt& receipt) {
  Json r = ParseJsonBounded(receipt.data);
  if (!r.is_object()) return {};
  auto text = [&](const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto number = [&](const char* key) -> int64_t {
    auto it = r.find(key);
    return it != r.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
  };
  StoreReceiptEntry e;
  e.productId = text("productId");
  e.transactionId = text("transactionId");
  e.purchaseDateMs = number("purchaseTime");
  e.state = static_cast<StoreReceiptEntry::kSTATE>(number("purchaseState"));
  if (e.productId.empty()) return {};
  return {e};
}

// Replaces the list in memory with the file's content. A missing file or one that holds no array
// leaves it empty.
void SandboxStore::LoadPending() {
  m_Pending.clear();
  auto text = ReadTextFile(Resources::Instance().DataDir() / m_Options.pendingFile);
  if (!text) return;
  Json list = ParseJsonBounded(*text);
  if (!list.is_array()) return;
  for (const Json& e : list) {
    if (!e.is_object()) continue;
    Purchase p;
    p.productId = e.value("productId", "");
    p.transactionId = e.value("transactionId", "");
    p.payload = e.value("payload", "");
    p.purchaseTime = e.value("purchaseTime", int64_t(0));
    p.state = static_cast<StoreReceiptEntry::kSTATE>(e.value("state", 0));
    // Both ids are needed: the product id to deliver the purchase, the transaction id to remove it
    // once confirmed.
    if (!p.productId.empty() && !p.transactionId.empty()) m_Pending.push_back(p);
  }
}

// Writes the whole list each time, so call it after every change to m_Pending. A failed write is
// only logged, and the purchase goes on from memory.
void SandboxStore::SavePending() const {
  Json list = Json::array();
  for (const Purchase& p : m_Pending) {
    list.push_back(Json{{"productId", p.productId},
                        {"transactionId", p.transactionId},
                        {"payload", p.payload},
                        {"purchaseTime", p.purchaseTime},
                        {"state", static_cast<int>(p.state)}});
  }
  if (!WriteFileAtomic(Resources::Instance().DataDir() / m_Options.pendingFile, list.dump(1)))
    LogError("sandbox store: cannot keep the unconfirmed purchases");
}

void SandboxStore::Initialize(const std::vector<std::string>& productIds, StoreListener* listener) {
  m_Listener = listener;
  Later(m_Options.answerSeconds, [this, productIds] {
    if (!m_Listener) return;
    const std::string& how = m_Options.initialize;
    if (how != "success") {
      StoreInitFailure reason = how == "noProducts"    ? StoreInitFailure::NoProductsAvailable
                                : how == "appNotKnown" ? StoreInitFailure::AppNotKnown
                                                       : StoreInitFailure::PurchasingUnavailable;
      m_Listener->OnInitializeFailed(reason, "sandbox store: initialization set to " + how);
      return;
    }
    // The catalogue is rebuilt before OnInitialized, so the listener can already ask for products
    // and prices inside that call.
    m_Products.clear();
    for (const std::string& id : productIds) {
      StoreProduct& product = m_Products[id];
      product.id = id;
      auto price = m_Options.prices.find(id);
      product.metadata.localizedPrice =
          price != m_Options.prices.end() ? price->second : m_Options.defaultPrice;
      product.metadata.isoCurrencyCode = m_Options.currency;
      product.metadata.localizedPriceString =
          FormatPrice(product.metadata.localizedPrice, m_Options.currency);
    }
    m_Listener->OnInitialized();
    // What the game did not confirm last time comes again.
    LoadPending();
    // Loops over a copy because Deliver erases from m_Pending when the listener answers Complete.
    for (const Purchase& p : std::vector<Purchase>(m_Pending)) {
      if (p.state == StoreReceiptEntry::kSTATE::Purchased && m_Products.count(p.productId))
        Deliver(p);
    }
  });
}

const StoreProduct* SandboxStore::Product(const std::string& productId) const {
  auto it = m_Products.find(productId);
  return it == m_Products.end() ? nullptr : &it->second;
}

// Puts the transaction id and receipt on the product before calling the listener. They stay there
// if it does not answer Complete, which is how ConfirmPendingPurchase later knows what to remove.
void SandboxStore::Deliver(const Purchase& p) {
  if (!m_Listener) return;
  StoreProduct& product = m_Products[p.productId];
  product.transactionId = p.transactionId;
  product.receipt = ReceiptOf(p);
  StoreAnswer answer = m_Listener->ProcessPurchase(product);
  // Complete ends only a paid purchase. A deferred one stays in m_Pending whatever the answer,
  // because its completion looks it up there.
  if (answer == StoreAnswer::Complete && p.state == StoreReceiptEntry::kSTATE::Purchased) {
    // Consumed: it is not delivered again.
    std::erase_if(m_Pending, [&](const Purchase& q) { return q.transactionId == p.transactionId; });
    SavePending();
    product.transactionId.clear();
    product.receipt.reset();
  }
}

// The checks run in a fixed order: unknown product, unconfirmed earlier purchase, configured
// refusal, new purchase. An unconfirmed purchase is therefore delivered again even when the
// settings say "cancel", and with its old payload.
void SandboxStore::InitiatePurchase(const std::string& productId, const std::string& payload) {
  Later(m_Options.answerSeconds, [this, productId, payload] {
    if (!m_Listener) return;
    auto known = m_Products.find(productId);
    if (known == m_Products.end()) {
      StoreProduct unknown;
      unknown.id = productId;
      m_Listener->OnPurchaseFailed(unknown, StorePurchaseFailure::ProductUnavailable);
      return;
    }
    // A purchase of this product the game has not confirmed comes again instead.
    for (const Purchase& p : m_Pending) {
      if (p.productId == productId && p.state == StoreReceiptEntry::kSTATE::Purchased) {
        Deliver(p);
        return;
      }
    }
    const std::string& how = m_Options.purchase;
    if (how == "cancel" || how == "declined") {
      m_Listener->OnPurchaseFailed(known->second, how == "cancel"
                                                      ? StorePurchaseFailure::UserCancelled
                                                      : StorePurchaseFailure::PaymentDeclined);
      return;
    }
    Purchase p{productId, NewTransactionId(), payload, UtcNowMs(),
               how == "deferred" ? StoreReceiptEntry::kSTATE::Deferred
                                 : StoreReceiptEntry::kSTATE::Purchased};
    if (p.transactionId.empty()) {
      m_Listener->OnPurchaseFailed(known->second, StorePurchaseFailure::Unknown);
      return;
    }
    // Saved before delivery, so a purchase survives if the program ends before the listener has
    // confirmed it.
    m_Pending.push_back(p);
    SavePending();
    // The listener sees a deferred purchase twice, first with a deferred receipt and later with a
    // purchased one. With the default delays that is 0.3 and 2.3 seconds after the request.
    if (p.state == StoreReceiptEntry::kSTATE::Deferred) {
      m_Listener->OnDeferredPurchase(known->second);
      Deliver(p);
      const std::string tx = p.transactionId;
      Later(m_Options.deferredSeconds, [this, tx] {
        // Looked up again by transaction id, since m_Pending may have changed during the delay. If
        // the entry was confirmed meanwhile, nothing is delivered.
        for (Purchase& q : m_Pending) {
          if (q.transactionId != tx) continue;
          q.state = StoreReceiptEntry::kSTATE::Purchased;
          SavePending();
          Deliver(Purchase(q));
          return;
        }
      });
      return;
    }
    Deliver(p);
  });
}

// Confirms the transaction last delivered for this product. Without one, or when it is already
// confirmed, the call does nothing.
void SandboxStore::ConfirmPendingPurchase(const std::string& productId) {
  auto it = m_Products.find(productId);
  if (it == m_Products.end() || it->second.transactionId.empty()) return;
  const std::string tx = it->second.transactionId;
  std::erase_if(m_Pending, [&](const Purchase& p) { return p.transactionId == tx; });
  SavePending();
  it->second.transactionId.clear();
  it->second.receipt.reset();
}

namespace {
Store* g_Installed = nullptr;
}

// The standard store is built at the first call that finds none installed, and reads its settings
// at that moment, so they have to be loaded by then.
Store& StoreService() {
  if (g_Installed) return *g_Installed;
  static SandboxStore standard;
  return standard;
}

// The pointer is borrowed: the caller keeps the store alive while it is installed. Null brings
// back the standard store.
void SetStoreService(Store* store) {
  g_Installed = store;
}

}  // namespace platform
