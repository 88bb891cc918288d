// The chat engine on a small chat content, against the reference backend in the process: a
// chat played line by line with its waits, a reply's branch and affection, the end of a chat
// moving the chain on, replays, an ending chat's rewards, and the chat room's Send and speed
// buttons. After every accepted operation the client's chat state is the server's.
#include <gtest/gtest.h>

#include "../story/engine_test_support.h"
#include "dm/DMManager.h"
#include "dm/DMScreens.h"
#include "dm/UIDMChatRoom.h"
#include "dm/UIDMChatSlot.h"
#include "frame/GameManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

namespace {

using platform::Json;
namespace fs = std::filesystem;

// What the engine shows, as the chat room would: a Button line holds the chat and enables
// Send; the gauge closes at once.
class RecordingRoom : public DMChatRoomView {
 public:
  struct Shown {
    int index;
    uint64_t frame;
  };
  std::vector<Shown> shown;
  std::vector<std::vector<DMSelectData>> offered;
  std::vector<int32_t> gauges;
  int finished = 0;
  bool endingPicture = false;
  bool send = false;

  std::vector<int> Indexes() const {
    std::vector<int> out;
    for (const auto& s : shown) out.push_back(s.index);
    return out;
  }

  void UpdateUI(int32_t) override {}
  void UpdateBG(const std::string&, std::function<void()> then) override { then(); }
  void UpdateScript(const DMIllustData& illust, const DMScriptData& script,
                    std::function<void()> then) override {
    auto& engine = DMManager::Instance();
    shown.push_back({engine.GetCurrentIndex(), Tirvex::Host().Time().frameCount});
    if (illust.TYPE == DMIllustData::kTYPE::Ending) {
      endingPicture = true;
      return;
    }
    if (script.TYPE == DMScriptData::kTYPE::Button) {
      engine.Notify(DMManager::kNOTIFY::PauseDM);
      send = true;
    }
    then();
  }
  void UpdateSelect(const std::vector<DMSelectData>& options) override {
    offered.push_back(options);
  }
  void UpdateFinishDM() override { ++finished; }
  void NotifyRoom(kNOTIFY notify) override {
    if (notify == kNOTIFY::Select) send = false;
  }
  bool IsSendEnabled() const override { return send; }
  void ShowAffection(int32_t charCode, std::function<void()> then) override {
    gauges.push_back(charCode);
    then();
  }
};

Json Line(int index, int nameCode, int type = 0, int tag = 0, int group = 0, bool escape = false,
          float speed = 0) {
  return Json{
      {"INDEX", index},
      {"SOUND", Json{{"BGM", ""}, {"SFX", ""}}},
      {"VIB", false},
      {"BG", Json{{"IMAGE_NAME", ""}}},
      {"ILLUST", Json{{"TYPE", 0}, {"IMAGE_NAME", ""}, {"EFFECT", 0}, {"LOCALIZATION", false}}},
      {"SELECT_GROUP", group},
      {"ESCAPE", escape},
      {"SCRIPT", Json{{"TYPE", type},
                      {"SELECT_TYPE", tag},
                      {"NAME_CODE", nameCode},
                      {"SPEED", speed},
                      {"KOREAN", "줄 " + std::to_string(index)},
                      {"ENGLISH", "line " + std::to_string(index) +
                                      (index == 8 ? " with a much longer text that has "
                                                    "to wrap over several lines of the "
                                                    "bubble"
                                                  : "")}}}};
}

void Write(const fs::path& path, const Json& json) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << json.dump(1);
}

// Character 1 (affection up to 20): chat 201 (a reply into branch 1 or 2), chat 202 (paced
// lines, a Send, a reply), ending 203 (affection 10, 20 rubies).
void WriteDMContent(const fs::path& source) {
  const fs::path dm = source / "scripts" / "Scripts" / "DM";
  auto chat = [](int index, int type, int order, int condition, Json reward, const char* file) {
    return Json{{"INDEX", index},     {"TYPE", type},
                {"STORY_NAME", file}, {"GROUP", Json{{"MAIN", 1}, {"SUB", 1}}},
                {"ORDER", order},     {"HOUR", 0},
                {"MINUTE", 0},        {"IF", condition},
                {"REWARD", reward},   {"PAY", 10}};
  };
  Write(dm / "DM_STORY_SEQ.json",
        Json::array(
            {chat(201, 1, 1, 0, Json::array(), "T_DM1"), chat(202, 1, 2, 0, Json::array(), "T_DM2"),
             chat(203, 2, 3, 10, Json::array({Json{{"INDEX", 5001}, {"QTY", 20}}}), "T_DM3")}));
  Write(dm / "DM_CHARACTER.json",
        Json::array({Json{{"CHAR_CODE", 1}, {"IMAGE_NAME", "dm_cha_1"}, {"LOCK", false}}}));
  Write(dm / "DM_AFFECTION.json", Json::array({Json{{"INDEX", 1}, {"MAX", 20}}}));
  auto option = [](int select, int group, int target, int qty, int button) {
    return Json{{"SELECT_INDEX", select},
                {"GROUP_CODE", group},
                {"TARGET", target},
                {"QTY", qty},
                {"BUTTON_INDEX", button}};
  };
  Write(dm / "DM_SELECT.json", Json::array({option(9001, 900, 1, 15, 3), option(9002, 900, 0, 0, 6),
                                            option(9101, 901, 1, 15, 7)}));
  // 201: a reply after line 2 into branch 1 (labelled on line 3) or 2 (line 6), then common.
  Write(dm / "T_DM1.json", Json::array({Line(1, 1), Line(2, 0, 1, 0, 900), Line(3, 0, 0, 1),
                                        Line(4, 0, 0, 1), Line(5, 1, 0, 1), Line(6, 0, 0, 2),
                                        Line(7, 0, 0, 2), Line(8, 1), Line(9, 0, 2, 0, 0, true)}));
  // 202: lines of speed 0, 3 and 0; a Send; a reply into branch 1; the end.
  Write(dm / "T_DM2.json",
        Json::array({Line(1, 1), Line(2, 1, 0, 0, 0, false, 3), Line(3, 1), Line(4, 0, 1),
                     Line(5, 0), Line(6, 0, 1, 0, 901), Line(7, 0, 0, 1), Line(8, 0, 0, 1),
                     Line(9, 1, 0, 0, 0, true)}));
  Json ending = Line(2, 0, 0, 0, 0, true);
  ending["ILLUST"] =
      Json{{"TYPE", 1}, {"IMAGE_NAME", "End"}, {"EFFECT", 2}, {"LOCALIZATION", false}};
  Write(dm / "T_DM3.json", Json::array({Line(1, 1), ending}));
}

class DMEngine : public story_test::StoryEngineFixture {
 protected:
  void WriteContent(const fs::path& source) override {
    story_test::WriteStoryContent(source);
    WriteDMContent(source);
  }
  void SetUp() override {
    StoryEngineFixture::SetUp();
    engine().SetChatRoomOpener([this](std::function<void(DMChatRoomView*)> created) {
      room_ = std::make_unique<RecordingRoom>();
      created(room_.get());
    });
  }
  void TearDown() override {
    if (DMManager::Exists()) DMManager::Instance().DisposeObject();
    StoryEngineFixture::TearDown();
  }

  DMManager& engine() { return DMManager::Instance(); }
  const DMStorySeqData& Chat(int index) {
    return *TableManager::Instance().GetIndexDMStorySeq(index);
  }
  DMSelectData Option(int select) {
    for (const auto& o : TableManager::Instance().ListOfDMSelectData())
      if (o.SELECT_INDEX == select) return o;
    ADD_FAILURE() << "no option " << select;
    return {};
  }
  // Plays a chat to its end, answering its choice with `select` (and Send when asked).
  void Play(int index, int select) {
    engine().StartDM(Chat(index));
    ASSERT_TRUE(StepUntil([&] {
      if (room_->finished) return true;
      if (room_->send && engine().GetState() == DMManager::kSTATE::Select) {
        engine().SelectOption(Option(select));
      } else if (room_->send) {
        room_->send = false;
        engine().MoveToNext(engine().GetCurrentIndex() + 1);
      }
      return false;
    }));
    ASSERT_TRUE(Settle());
  }
  // The client's chat state of character 1 equals the server's.
  void ExpectSameAsServer() {
    // What the client holds, taken before the record is read again from the server.
    const UserDMCharacterData* entry = data().GetUserDMCharacter(1);
    ASSERT_NE(entry, nullptr);
    const UserDMCharacterData held = *entry;
    const size_t stories = record().DM.STORY.size();
    const int rubies = data().Ruby();
    Json server = StoredRecord();
    const Json& c = server["DM"]["CHARACTER"]["1"];
    EXPECT_EQ(c["QTY"], held.QTY);
    EXPECT_EQ(c["ORDER"], held.ORDER);
    EXPECT_EQ(c["GROUP"], held.GROUP);
    EXPECT_EQ(c["SELECT"].size(), held.SELECT.size());
    EXPECT_EQ(server["DM"]["STORY"].size(), stories);
    EXPECT_EQ(server["ITEM_LIST"].value("5001", 0), rubies);
  }

  std::unique_ptr<RecordingRoom> room_;
};

TEST_F(DMEngine, AReplyFollowsItsBranchRaisesAffectionOnceAndMovesTheChainOn) {
  Play(201, 9001);
  EXPECT_EQ(room_->Indexes(), (std::vector<int>{1, 2, 4, 5, 8, 9}));
  ASSERT_EQ(room_->offered.size(), 1u);
  EXPECT_EQ(room_->offered[0].size(), 2u);
  EXPECT_EQ(room_->gauges, std::vector<int32_t>{1});
  EXPECT_EQ(engine().GetState(), DMManager::kSTATE::DM);  // the common line ended the branch
  EXPECT_EQ(recorder_->UpdateCount(), 2u);                // the reply and the finish
  EXPECT_EQ(data().GetUserDMAffection(1), 15);
  EXPECT_EQ(data().GetUserDMOrder(1), 2);
  ExpectSameAsServer();

  // Played again: the same reply raises nothing, and an earlier chat moves nothing on.
  recorder_->Clear();
  Play(201, 9001);
  EXPECT_EQ(recorder_->UpdateCount(), 0u);
  EXPECT_EQ(data().GetUserDMAffection(1), 15);
  EXPECT_EQ(data().GetUserDMOrder(1), 2);
  // The other reply follows the other branch.
  Play(201, 9002);
  EXPECT_EQ(room_->Indexes(), (std::vector<int>{1, 2, 7, 8, 9}));
  EXPECT_EQ(recorder_->UpdateCount(), 0u);
}

TEST_F(DMEngine, EachLineWaitsItsSpeedAtTheChosenPace) {
  Play(201, 9001);
  engine().StartDM(Chat(202));
  engine().Auto(DMManager::kAUTO::Fast);
  ASSERT_TRUE(StepUntil([&] { return room_->shown.size() == 2; }));
  engine().Auto(DMManager::kAUTO::Fast2X);
  ASSERT_TRUE(StepUntil([&] { return room_->shown.size() == 3; }));
  // One frame steps to the next line, then it waits: SPEED 3 at Fast is 2 s, SPEED 0 at
  // Fast2X half a second (60 frames a second).
  EXPECT_EQ(room_->shown[1].frame - room_->shown[0].frame, 1u + 120u);
  EXPECT_EQ(room_->shown[2].frame - room_->shown[1].frame, 1u + 30u);
}

TEST_F(DMEngine, AnEndingRewardsItsFirstClearAndEveryFinishStartsTheChainOver) {
  Play(201, 9001);
  Play(202, 9101);
  EXPECT_EQ(data().GetUserDMAffection(1), 20);  // 15 + 15, held at the maximum
  ExpectSameAsServer();
  const int rubies = data().Ruby();
  Play(203, 0);
  EXPECT_TRUE(room_->endingPicture);
  EXPECT_EQ(data().Ruby(), rubies + 20);
  EXPECT_TRUE(data().GetIsUserDMStory(203));
  EXPECT_EQ(data().GetUserDMAffection(1), 0);
  EXPECT_EQ(data().GetUserDMOrder(1), 1);
  EXPECT_TRUE(data().GetUserDMCharacter(1)->SELECT.empty());
  ExpectSameAsServer();

  // The chain played again up to the ending: the second finish grants nothing but resets.
  Play(201, 9001);
  Play(202, 9101);
  recorder_->Clear();
  Play(203, 0);
  ASSERT_EQ(recorder_->Packets().size(), 1u);
  EXPECT_FALSE(recorder_->Packets()[0].contains("ITEM_LIST"));
  EXPECT_EQ(data().Ruby(), rubies + 20);
  EXPECT_EQ(data().GetUserDMOrder(1), 1);
  ExpectSameAsServer();
}

TEST_F(DMEngine, TheChatRoomSendsOnceAndCyclesItsSpeed) {
  dm::RegisterDMTemplateClasses();
  Play(201, 9001);  // on the recording room
  engine().SetChatRoomOpener({});
  engine().StartDM(Chat(202));
  auto* room = Tirvex::GameManager::Instance().GetObject<UIDMChatRoom>();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(StepUntil([&] { return room->IsSendEnabled(); }));
  EXPECT_EQ(engine().GetCurrentIndex(), 4);
  room->OnTouchSend();
  room->OnTouchSend();
  EXPECT_EQ(engine().GetCurrentIndex(), 5);  // the second tap found Send disabled

  for (int expected : {1, 2, 3, 0}) {
    room->OnTouchSpeed();
    EXPECT_EQ(room->SpeedIndex(), expected);
    EXPECT_EQ(int(engine().Auto()), expected);
  }
  // Every message's text lies inside its bubble.
  for (const UIDMChatSlot* slot : room->ChatSlots()) {
    if (slot->Type() != UIDMChatSlot::kTYPE::Me && slot->Type() != UIDMChatSlot::kTYPE::Other)
      continue;
    const char* kind = slot->Type() == UIDMChatSlot::kTYPE::Me ? "Me" : "Other";
    ui::Node* bubble = slot->GetNode()->Find(std::string(kind) + "/Background");
    ui::Node* text = slot->GetNode()->Find(std::string(kind) + "/Text");
    const auto size = text->GetComponent<ui::Label>()->ContentSize();
    EXPECT_GT(size.y, 0);
    EXPECT_GE(bubble->size.x, size.x) << slot->Text();
    EXPECT_GE(bubble->size.y, size.y) << slot->Text();
    EXPECT_GE(slot->Height(), UIDMChatSlot::kSCRIPT_INTERVAL + bubble->size.y);
  }
  Tirvex::GameManager::Instance().Pop<UIDMChatRoom>();
  EXPECT_EQ(engine().ChatRoom(), nullptr);
  EXPECT_FALSE(engine().IsTaskAlive());
}

}  // namespace
