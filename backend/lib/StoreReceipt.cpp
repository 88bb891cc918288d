/*
 * Turns a signed receipt text into a StoreReceipt in a fixed order: load the public key, decode
 * the signature, check it over the exact bytes of the text, and only then parse the text as JSON.
 * No field is read before the signature holds. Refusals leave through one lambda that sets *why,
 * and unique_ptr deleters free the OpenSSL objects on those early returns.
 */
#include "StoreReceipt.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <vector>

#include "Json.h"

namespace backend {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Standard Base64 with padding; nullopt for anything else.
std::optional<std::vector<unsigned char>> DecodeBase64(const std::string& text) {
  // Base64 comes in groups of four characters, so other lengths are refused before decoding; the
  // upper bound also keeps the int cast exact.
  if (text.empty() || text.size() % 4 != 0 || text.size() > 4096) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          int(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes, so they are cut off here: 64 bytes arrive as 88
  // characters ending in "==", decode to 66 and shrink back to 64.
  size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(size_t(n) - padding);
  return out;
}

}  // namespace

std::optional<StoreReceipt> StoreReceipt::Verify(const std::string& text,
                                                 const std::string& signature,
                                                 const std::string& publicKeyPem,
                                                 std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<StoreReceipt> {
    *why = reason;
    return std::nullopt;
  };
  if (publicKeyPem.empty()) return fail("the server has no store key to check receipts with");
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.data(), int(publicKeyPem.size())));
  std::unique_ptr<EVP_PKEY, KeyFree> key(
      bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
    return fail("the server's store key is not an Ed25519 public key");
  auto sig = DecodeBase64(signature);
  if (!sig || sig->size() != 64) return fail("the receipt's signature is not Base64 of 64 bytes");
  std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
  // Ed25519 does its own hashing, so the digest stays null and the whole text goes through one
  // EVP_DigestVerify call.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return fail("the receipt cannot be checked");
  // Only 1 means a valid signature; 0 and negative results are refused alike.
  if (EVP_DigestVerify(ctx.get(), sig->data(), sig->size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1) {
    return fail("the receipt's signature does not hold");
  }
  // With exceptions off, bad syntax gives a discarded value, which the object test rejects too.
  Json r = Json::parse(text, nullptr, false);
  if (!r.is_object()) return fail("the receipt is not a JSON object");
  StoreReceipt receipt;
  auto textField = [&](const char* key, std::string& out) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  auto time = r.contains("purchaseTime") ? AsInt64(r["purchaseTime"]) : std::nullopt;
  auto state = r.contains("purchaseState") ? AsInt64(r["purchaseState"]) : std::nullopt;
  if (!textField("productId", receipt.productId) ||
      !textField("transactionId", receipt.transactionId) ||
      !textField("payload", receipt.payload) || !time || !state) {
    return fail("the receipt lacks a field");
  }
  if (receipt.transactionId.empty() || receipt.transactionId.size() > 128)
    return fail("the receipt's transaction id is empty or too long");
  receipt.purchaseTime = *time;
  receipt.purchaseState = int(*state);
  return receipt;
}

}  // namespace backend
