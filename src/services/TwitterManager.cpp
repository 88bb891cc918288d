/*
 * Turns a picture and a text code into a tweet. The entry points choose the two and hand them to
 * Post, which signs in, writes the picture to a temporary file, shares it and deletes the file
 * once the answer arrives. Failures end in Fail, which signs out, shows a toast and answers false.
 * Only the refusal of character 3's ending answers without passing through Post or Fail.
 */
#include "services/TwitterManager.h"

#include <filesystem>
#include <system_error>

#include "content/ResourceManager.h"
#include "frame/UIToast.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "services/TxTwitter.h"

namespace {

// Rows: episode types 3, 4, 5; columns: characters 1-5.
constexpr int32_t kILLUST_TEXTS[3][5] = {
    {600229, 600232, 600235, 600240, 600243},
    {600092, 600231, 600234, 600239, 600242},
    {600230, 600233, 0, 600241, 600244},
};

// The name pattern must contain {0}, since replace throws when find has no match. At 1700000000000
// ms the file is 1700000000000.png.
std::string TempPicturePath() {
  std::string name = TwitterManager::kTMP_FILE_PATH;
  name.replace(name.find("{0}"), 3,
               std::to_string(platform::Device::Instance().UtcNowMilliseconds()));
  return (platform::Resources::Instance().DataDir() / name).string();
}

}  // namespace

// The range check keeps both table indexes in bounds. Character 2 with type 4 reads row 1, column
// 1 and gives 600231; character 3 with type 5 reads the 0 entry, the pair Tweet turns away
// beforehand.
int32_t TwitterManager::IllustTextCode(int32_t charIndex, int32_t epType) {
  if (charIndex < 1 || charIndex > 5 || epType < 3 || epType > 5) return 0;
  return kILLUST_TEXTS[epType - 3][charIndex - 1];
}

int32_t TwitterManager::ClothesTextCode(int32_t clothesCode) {
  switch (clothesCode) {
    case 1000:
      return 600267;
    case 1001:
      return 600268;
    case 1002:
      return 600269;
    default:
      return 0;
  }
}

// An item runs up to the next comma, the last one to the end of the text, so the result has at
// least one item: "a,,b" gives "a", "" and "b", and an empty text gives one empty tag.
std::vector<std::string> TwitterManager::Hashtags(const std::string& text) {
  std::vector<std::string> tags;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    tags.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return tags;
}

std::string TwitterManager::ClothesPicturePath(int32_t clothesCode, bool japanese) {
  return std::string(japanese ? "Textures/Share/Japanese/" : "Textures/Share/English/") +
         "Clothes_" + std::to_string(clothesCode) + ".png";
}

// Signs out before answering, so the kept session token and secret are already cleared when the
// callback runs.
void TwitterManager::Fail(const ResultCallback& callback) {
  Tirvex::TxTwitter::Instance().SignOut();
  Tirvex::UIToast::Toast(TextManager::Instance().GetBundleText(kTEXT_FAILED));
  if (callback) callback(false);
}

void TwitterManager::Tweet(int32_t charIndex, int32_t epType, const Bytes& picture,
                           ResultCallback callback) {
  if (charIndex == 3 && epType == kEPISODE_TYPE_ENDING) {
    Tirvex::UIToast::Toast(
        TextManager::Instance().GetRandomBundleText(kTEXT_REFUSED_FIRST, kTEXT_REFUSED_LAST));
    if (callback) callback(false);
    return;
  }
  Post(picture, IllustTextCode(charIndex, epType), std::move(callback));
}

void TwitterManager::Tweet(const Bytes& picture, ResultCallback callback) {
  Post(picture, kTEXT_PUZZLE, std::move(callback));
}

void TwitterManager::TweetForClothes(int32_t clothesCode, ResultCallback callback) {
  const bool japanese = LocalizationSettings::Instance().IsCurrentLanguage(Language::Japanese);
  auto picture = Tirvex::ResourceManager::Instance().LoadBundleResourceBytes(
      kBUNDLE_NAME::Textures, ClothesPicturePath(clothesCode, japanese));
  if (!picture) {
    platform::LogWarning("sharing: outfit " + std::to_string(clothesCode) +
                         " has no share picture");
    Fail(callback);
    return;
  }
  Post(*picture, ClothesTextCode(clothesCode), std::move(callback));
}

void TwitterManager::Post(const Bytes& picture, int32_t textCode, ResultCallback callback) {
  // The lambda holds its own copies because the sign-in may answer after the caller has returned,
  // and TweetForClothes passes a picture that lives only as long as its own call.
  Tirvex::TxTwitter::Instance().Authenticate([picture, textCode, callback](bool signedIn) {
    if (!signedIn) {
      Fail(callback);
      return;
    }
    const std::string path = TempPicturePath();
    // The mode is octal: only the file's owner may read or write it.
    if (!platform::WriteFileAtomic(path, picture.data(), picture.size(), 0600)) {
      Fail(callback);
      return;
    }
    const TextManager& texts = TextManager::Instance();
    Tirvex::TxTwitter::Instance().Tweet(path, texts.GetBundleText(textCode),
                                        Hashtags(texts.GetBundleText(kTEXT_HASHTAGS)),
                                        [path, callback](bool posted) {
                                          std::error_code ec;
                                          // The error_code overload reports instead of throwing,
                                          // so a file that cannot be deleted does not keep the
                                          // callback from its answer.
                                          std::filesystem::remove(path, ec);
                                          if (!posted) {
                                            Fail(callback);
                                            return;
                                          }
                                          if (callback) callback(true);
                                        });
  });
}
