// Notifications without a game: the permission asked only where the device demands it, with
// each request's callbacks forgotten once one has run; push topics that follow the switch and
// the language, recorded by the sandbox messaging service.
#include <gtest/gtest.h>

#include "../support/DataFolder.h"
#include "localization/LocalizationSettings.h"
#include "platform/BackendPlatform.h"
#include "platform/Settings.h"
#include "platform/backend/InProcessBackendPlatform.h"
#include "platform/sandbox/RecordingDevice.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "server/FirebaseManager.h"
#include "services/PushManager.h"

namespace {

class Push : public ::testing::Test {
 protected:
  void SetUp() override { platform::Device::SetInstance(&m_Device); }
  void TearDown() override {
    platform::Device::SetInstance(nullptr);
    platform::Settings::Instance().Set("notifications.permission", "granted");
  }
  test_support::DataFolder m_Data;
  platform::RecordingDevice m_Device;
  PushManager m_Push;
};

TEST_F(Push, ThePermissionIsAskedOnlyFromApiLevel33AndItsAnswerRunsOnce) {
  std::string ran;
  auto ask = [&] {
    m_Push.RequestPushPermissionAndroid([&] { ran += "granted "; }, [&] { ran += "denied "; },
                                        [&] { ran += "forever "; });
  };
  platform::Settings::Instance().Set("notifications.permission", "denied");
  m_Device.sdkLevel = 32;
  ask();
  EXPECT_EQ(ran, "granted ");  // nothing to ask below 33
  m_Device.sdkLevel = 33;
  ask();
  platform::Settings::Instance().Set("notifications.permission", "denied_forever");
  ask();
  EXPECT_EQ(ran, "granted denied forever ");
  platform::Settings::Instance().Set("notifications.permission", "granted");
  ask();
  EXPECT_EQ(ran, "granted denied forever granted ");
}

TEST_F(Push, TopicsFollowTheSwitchAndTheLanguage) {
  platform::InProcessBackendOptions options;
  options.databasePath = (m_Data.Dir() / "backend.sqlite").string();
  platform::InProcessBackendPlatform backend(options);
  platform::SetBackend(&backend);
  auto& settings = LocalizationSettings::Instance();
  settings.SetLanguage(Language::English);
  FirebaseManager firebase;
  firebase.SetPushable(true);
  EXPECT_EQ(platform::SessionBackendPlatform::SubscribedTopics(),
            (std::vector<std::string>{"English"}));
  firebase.SetPushable(true);  // unchanged: nothing happens
  // A language change turns push off and on again: the topic moves.
  settings.SetLanguage(Language::Korean);
  firebase.SetPushable(false);
  EXPECT_TRUE(platform::SessionBackendPlatform::SubscribedTopics().empty());
  firebase.SetPushable(true);
  EXPECT_EQ(platform::SessionBackendPlatform::SubscribedTopics(),
            (std::vector<std::string>{"Korean"}));
  settings.SetLanguage(Language::English);
  platform::SetBackend(nullptr);
}

}  // namespace
