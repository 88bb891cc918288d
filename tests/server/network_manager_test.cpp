// The server-call layer on a headless frame with a scripted backend: both call forms, the busy
// indicator, failures and empty answers, the update envelope and the merge of its answer, the
// full read-back, the JSON builders and the log entry, local item bookkeeping, the client
// clock in a time zone east of UTC, bans and the two popups.
#include <future>
#include <thread>

#include "ServerTestSupport.h"
#include "content/UtilManager.h"
#include "platform/Device.h"
#include "platform/ui/Label.h"
#include "server/FirebaseManager.h"

namespace server_test {
namespace {

using platform::CallResult;

class NetworkCalls : public ServerFixture {};

// The scripted answers make the later call finish first, so the test shows that callbacks follow
// completion rather than the order of the requests. Both calls overlap, which is what lets the
// indicator checks tell one shared indicator from one per call.
TEST_F(NetworkCalls, CallbacksRunOnTheMainThreadWhileTheBusyIndicatorIsUpUntilTheLastCallEnds) {
  std::thread::id main = std::this_thread::get_id();
  // Only the callbacks write to this list, and they are expected on the main thread, so it needs
  // no lock.
  std::vector<std::string> order;
  // The first call is answered only once the second one's callback has run.
  std::promise<void> fastDone;
  // A shared_future can be copied, so the answer lambda holds its own handle; a plain std::future
  // could only be moved into it.
  std::shared_future<void> fastDelivered = fastDone.get_future().share();
  backend_.SetAnswer([fastDelivered](const std::string& name, const Json&) {
    // The wait is bounded so that a run in which "fast" cannot be delivered first ends in a failed
    // check instead of a worker that blocks forever.
    if (name == "slow") fastDelivered.wait_for(std::chrono::seconds(30));
    return CallResult{true, "answer of " + name, {}, {}};
  });

  // The keys are given as B then A on purpose: a sorted object would also pass the later text
  // check if they came in alphabetical order.
  net().RequestFunction("slow", NetworkManager::Dictionary{{"B", "2"}, {"A", "1"}},
                        [&](const std::string& result, bool isError) {
                          EXPECT_EQ(std::this_thread::get_id(), main);
                          EXPECT_FALSE(isError);
                          order.push_back(result);
                        });
  net().RequestFunction("fast", std::nullopt, [&](const std::string& result, bool isError) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    EXPECT_FALSE(isError);
    order.push_back(result);
    // This releases the answer to "slow". A promise can be set only once, so a callback delivered
    // twice would throw here.
    fastDone.set_value();
  });
  // Nothing is answered before a frame has run, however fast the worker.
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(Settle());

  EXPECT_EQ(order, (std::vector<std::string>{"answer of fast", "answer of slow"}));
  // One indicator for both calls: shown at the first start, hidden after the last end.
  EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
  auto requests = backend_.Requests();
  // The size is asserted, not just expected, because the next lines index both entries.
  ASSERT_EQ(requests.size(), 2u);
  // A dictionary is sent as an object of texts in its own order; no dictionary as null.
  EXPECT_EQ(requests[0].data.dump(), R"({"B":"2","A":"1"})");
  EXPECT_TRUE(requests[1].data.is_null());
}

TEST_F(NetworkCalls, FailedRefusedAndEmptyAnswersReachTheCallbackAsErrorsWithEmptyText) {
  struct Case {
    const char* what;
    // The values stand in the order success flag, answer text, error message, status code. The
    // last case has the flag set and the text empty, so the flag alone cannot decide what the
    // callback is told.
    CallResult answer;
  } cases[] = {
      {"transport failure", {false, {}, "cannot reach the backend", "UNAVAILABLE"}},
      {"refusal", {false, {}, "PERMISSION_DENIED: not yours", "PERMISSION_DENIED"}},
      // The platform reports success but with nothing: an error, not an endless wait.
      {"empty success", {true, "", {}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture keeps collecting indicator changes, so without this the second pass would
    // compare against true, false, true, false.
    busy_.clear();
    backend_.SetAnswer([&](const std::string&, const Json&) { return c.answer; });
    int calls = 0;
    // The text starts as something other than the expected empty string, and the error flag below
    // starts as false, so a callback that never ran or passed nothing on could not pass the
    // checks.
    std::string text = "untouched";
    bool error = false;
    net().RequestFunction("onGetServerDataV2", std::nullopt, [&](const std::string& r, bool e) {
      ++calls;
      text = r;
      error = e;
    });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, "");
    EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
  }
}

TEST_F(NetworkCalls, TheJsonFormSendsOneTextAndParsesTheAnswerOrReportsAnError) {
  std::vector<std::pair<Json, bool>> seen;
  // The parsed tree and the flag are copied out, because both requests share this callback and are
  // compared only at the end.
  auto keep = [&](const Json& result, bool isError) { seen.push_back({result, isError}); };

  backend_.SetAnswer([](const std::string&, const Json&) {
    return CallResult{true, R"({"RESULT":1})", {}, {}};
  });
  net().RequestFunctionV2("onRestoreAccountData", Json{{"UUID", "me"}, {"TARGET_UUID", "you"}},
                          keep);
  // The first call has to be over before the scripted answer is replaced, or it could be served
  // the text that is not JSON.
  ASSERT_TRUE(Settle());
  backend_.SetAnswer([](const std::string&, const Json&) {
    return CallResult{true, "not json", {}, {}};
  });
  net().RequestFunctionV2("onRestoreAccountData", Json(), keep);
  ASSERT_TRUE(Settle());

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, (Json{{"RESULT", 1}}));
  EXPECT_FALSE(seen[0].second);
  // Text that cannot be parsed reaches the caller as a null tree with the error flag set, even
  // though the backend reported success.
  EXPECT_TRUE(seen[1].first.is_null());
  EXPECT_TRUE(seen[1].second);
  auto requests = backend_.Requests();
  // The tree goes as its compact text, one string; no tree as an empty text.
  EXPECT_EQ(requests[0].data, Json(R"({"UUID":"me","TARGET_UUID":"you"})"));
  EXPECT_EQ(requests[1].data, Json(""));
}

class NetworkUpdate : public ServerFixture {};

// The answer names more than may be merged: its nickname must be ignored, while the ban flag, the
// affection and the new card must arrive. The request is then compared as text, which also fixes
// the order of its keys.
TEST_F(NetworkUpdate, TheEnvelopeCarriesTheAccountThePacketAndTheStampAndOnlyDMCardAndBanMerge) {
  record().DT = 1234567890123;
  record().NICK = "before";
  // Character 101 starts with affection 5 in group 2. The answer carries only a quantity of 9 for
  // it, so afterwards the affection must be 9 and the group still 2.
  record().DM.CHARACTER.push_back({101, 5, 2, 3, {}});
  backend_.SetAnswer([](const std::string&, const Json&) {
    return CallResult{true,
                      R"({"IS_BAN":true,"NICK":"from the answer",
                          "DM":{"CHARACTER":{"101":{"CHAR_CODE":101,"QTY":9}}},
                          "CARD":{"CARD_INFO":{"7001":{"INDEX":7001,"LEVEL":1}}}})",
                      {},
                      {}};
  });
  int continued = 0;
  // The null LOG checks that a key without a value stays in the packet instead of being dropped.
  net().ReqUpdateUserData(Json{{"NICK", "Mina"}, {"LOG", nullptr}}, [&] {
    ++continued;
    // The continuation runs after the merge.
    EXPECT_EQ(data().GetUserDMAffection(101), 9);
  });
  ASSERT_TRUE(Settle());

  auto requests = backend_.Requests("onUpdateUserData");
  ASSERT_EQ(requests.size(), 1u);
  // The packet travels as a string inside the envelope, hence the escaped quotes, and the 64-bit
  // stamp is sent as text rather than as a number.
  EXPECT_EQ(requests[0].data.dump(), std::string(R"({"UUID":")") + backend_.uid +
                                         R"(","PACKET":"{\"NICK\":\"Mina\",\"LOG\":null}",)"
                                         R"("DT":"1234567890123"})");
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(record().IS_BAN);
  EXPECT_EQ(record().NICK, "before");  // the operation mirrors its own change
  // The answer gave no group for this character, so a merge that replaced the whole entry would
  // lose the 2.
  EXPECT_EQ(data().GetUserDMGroup(101), 2);
  ASSERT_NE(data().GetUserCardData(7001), nullptr);
}

// Both update forms are sent against a refusing backend, and neither the result callback nor a
// closing action may run. Callers can therefore put follow-up steps in those actions without
// checking for failure there.
TEST_F(NetworkUpdate, AFailedUpdateLeavesTheRecordAsItWasAndNeverContinues) {
  record().DT = 77;
  record().ITEMS = {{5001, 30}};
  // The whole record is kept as JSON, so a change to any serialized field shows up, not only to
  // the ones the packets name.
  Json before = Tirvex::ToJson(record());
  backend_.SetAnswer([](const std::string&, const Json&) {
    return CallResult{
        false, {}, "FAILED_PRECONDITION: the session stamp is stale", "FAILED_PRECONDITION"};
  });
  bool continued = false;
  net().ReqUpdateUserData(Json{{"ITEM_LIST", {{"5001", 20}}}}, [&] { continued = true; });
  net().OnUpdateUserData(
      Json{{"QUEST", {{"INDEX", 2}}}},
      [&](const std::string&, NetworkManager::Action) { continued = true; },
      [&] { continued = true; });
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(continued);
  EXPECT_EQ(Tirvex::ToJson(record()), before);
  // The packet asked for 20 rubies, but the holding stays at 30 because the server did not accept
  // the change.
  EXPECT_EQ(data().Ruby(), 30);
  EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
}

TEST_F(NetworkUpdate, TheReadBackOverwritesWhatTheAnswerHoldsAndKeepsTheRest) {
  record().NICK = "kept";
  record().QUEST = {1, 100, 0};
  record().ITEMS = {{5001, 10}, {3000, 2}};
  record().CARD.CARD_INFO.push_back({7001, 3, 20, 2, false});
  backend_.SetAnswer([](const std::string& name, const Json&) {
    // Other calls get an empty object, so only the update itself can bring in the values checked
    // below.
    if (name != "onUpdateUserData") return CallResult{true, "{}", {}, {}};
    return CallResult{true,
                      R"({"QUEST":{"INDEX":2,"EDDT":5000,"AD_EDDT":0},"ITEM_LIST":{"5001":"7"},
                          "USED_ITEM":{"5001":3},"AD":{"AD_COMPLETE_RV_COUNT":4},
                          "CARD":{"CARD_INFO":{"7001":{"INDEX":7001,"IS_CHECK":true}}}})",
                      {},
                      {}};
  });
  int ended = 0;
  // The result callback receives the raw answer together with the closing action and passes both
  // to JsonOverwrite. The counter then shows that the action runs exactly once along this path.
  net().OnUpdateUserData(
      Json{{"QUEST", {{"INDEX", 2}}}},
      [this](const std::string& result, NetworkManager::Action end) {
        net().JsonOverwrite(result, end);
      },
      [&] { ++ended; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(record().QUEST.INDEX, 2);
  EXPECT_EQ(record().QUEST.EDDT, 5000);
  EXPECT_EQ(record().AD.AD_COMPLETE_RV_COUNT, 4);
  EXPECT_EQ(data().Ruby(), 7);  // replaced, not added
  // Item 3000 is not in the answer's item map, so its 2 stay; the map is applied code by code. The
  // quantity of 5001 came as the text "7" and the used count as the number 3, and both forms are
  // read.
  EXPECT_EQ(data().Hint(), 2);
  EXPECT_EQ(data().GetUsedItemCount(5001), 3);
  EXPECT_EQ(record().NICK, "kept");
  // A partial card echo merges: the level stays.
  ASSERT_NE(data().GetUserCardData(7001), nullptr);
  EXPECT_EQ(data().GetUserCardData(7001)->LEVEL, 3);
  EXPECT_TRUE(data().GetUserCardData(7001)->IS_CHECK);
  // The maps held no ban and nothing to clear: the update is the only request.
  EXPECT_EQ(backend_.Requests("onUpdateUserData").size(), 1u);
}

class NetworkBuilders : public ServerFixture {};

TEST_F(NetworkBuilders, ItemNodesHoldNewQuantitiesAndNoneAddsNoKey) {
  record().ITEMS = {{5001, 100}, {101, 4}};
  // An empty map leaves its input, even none, so no "ITEM_LIST" key is added.
  Json none = net().AddJsonNode(Json(), NetworkManager::ItemDictionary{});
  EXPECT_TRUE(none.is_null());
  Json root{{"LAST_EPISODE_INDEX", 3}};
  // A null value adds no key, so a caller can pass on a builder's result without testing it first.
  // The zero stamp in the next call becomes null in the same way, and the root keeps its single
  // key.
  NetworkManager::AddJsonObject(root, "ITEM_LIST", none);
  NetworkManager::AddJsonObject(root, "RND_BOX_LIST",
                                NetworkManager::CreateJsonObject("9110", int64_t{0}));
  EXPECT_EQ(root.dump(), R"({"LAST_EPISODE_INDEX":3})");
  EXPECT_TRUE(NetworkManager::CreateJsonObject("9110", 0).is_null());
  EXPECT_EQ(NetworkManager::CreateJsonObject("9110", int64_t{1700000000000}).dump(),
            R"({"9110":1700000000000})");

  // The result is the new total, not the change: 101 goes from 4 to 4 + 15 = 19, and 102, which is
  // not held, becomes 0 - 3 = -3.
  Json items = net().AddJsonNode(Json(), NetworkManager::ItemDictionary{{101, 15}, {102, -3}});
  items = net().AddJsonNode(items, Tirvex::ITEM_DATA{7001, 1});
  // A second change of a code already in the object counts on top of the first.
  items = net().AddJsonNode(items, Tirvex::ITEM_DATA{5001, 10});
  // The record still holds 100 rubies, since building nodes does not change it. The total
  // therefore has to continue from the node: 100 + 10 = 110, then 110 + 5 = 115.
  items = net().AddJsonNode(items, Tirvex::ITEM_DATA{5001, 5});
  // With no item given, the object comes back unchanged.
  items = net().AddJsonNode(items, std::nullopt);
  EXPECT_EQ(items.dump(), R"({"101":19,"102":-3,"7001":1,"5001":115})");

  // Adding a key that exists replaces its value where it stands.
  NetworkManager::AddJsonObject(root, "LAST_EPISODE_INDEX", Json(4));
  // The key is passed as a JSON number and becomes the text key "9110", because object keys are
  // always strings.
  NetworkManager::AddChildNode(root, Json(9110), Json("x"));
  EXPECT_EQ(root.dump(), R"({"LAST_EPISODE_INDEX":4,"9110":"x"})");
}

TEST_F(NetworkBuilders, TheLogEntryHasItsKeysInOrderAndReportsAPaymentTheHoldingCannotCover) {
  record().ITEMS = {{3000, 2}, {4000, 1}, {5001, 50}};
  // Setting the server time and clearing the tick fixes the clock. No frame runs before the entry
  // is built, so the stamp read into now must equal the one in the log.
  net().SetServerTime(1'700'000'000'000);
  Tirvex::GameManager::Instance().ClearTick();
  int64_t now = net().GetCurrentUTCTime();

  // The request already holds the balance after the purchase, 50 - 10 = 40. The log must still
  // report 50 as BEFORE_RUBY, which it takes from the record, so the entry has to be built before
  // the record is changed.
  Json root{{"ITEM_LIST", {{"5001", 40}}}};
  net().AddLogJson(root, kLOG::BuyObjectOrSelect, 8001, 1, 5001, 10);
  EXPECT_EQ(
      root["LOG"].dump(),
      R"({"BEFORE_HINT":2,"BEFORE_TICKET":1,"BEFORE_RUBY":50,"NAME":"BuyObjectOrSelect","DT":)" +
          std::to_string(now) +
          R"(,"TAG":null,"KEY":null,"VALUE":null,"MAIL_ID":null,"GET_ITEM":8001,)"
          R"("GET_ITEM_QTY":1,"PAY_ITEM":5001,"PAY_ITEM_QTY":10})");
  EXPECT_FALSE(root.contains("IS_BAN"));

  // A mail log names the mail as text and leaves the obtained item null; a later entry
  // replaces the earlier one in place.
  net().AddLogJson(root, kLOG::ObtainMail, 1700000000123, 5, 0, 0);
  EXPECT_EQ(root.begin().key(), "ITEM_LIST");
  EXPECT_EQ(root["LOG"]["MAIL_ID"], "1700000000123");
  EXPECT_TRUE(root["LOG"]["GET_ITEM"].is_null());
  EXPECT_TRUE(root["LOG"]["GET_ITEM_QTY"].is_null());
  EXPECT_TRUE(root["LOG"]["PAY_ITEM"].is_null());

  // Paying 60 rubies out of 50: no payment keys, a ban on the entry and on the request.
  Json cheat{{"ITEM_LIST", {{"5001", -10}}}};
  net().AddLogJson(cheat, kLOG::BuyCloths, 2001, 1, 5001, 60);
  EXPECT_EQ(cheat["LOG"]["IS_BAN"], true);
  EXPECT_TRUE(cheat["LOG"]["PAY_ITEM"].is_null());
  EXPECT_TRUE(cheat["LOG"]["PAY_ITEM_QTY"].is_null());
  EXPECT_EQ(cheat["IS_BAN"], true);
}

class NetworkItems : public ServerFixture {};

TEST_F(NetworkItems, LocalBookkeepingAddsSetsAndIgnoresZeroes) {
  record().ITEMS = {{5001, 10}, {4000, 2}};
  net().AddItem(5001, 0);
  net().AddItem(0, 5);
  net().SetItem(4000, 2);
  EXPECT_EQ(data().Ruby(), 10);
  EXPECT_EQ(data().Ticket(), 2);
  EXPECT_EQ(record().ITEMS.size(), 2u);

  // With true the quantities replace what is held, so rubies go from 10 to 5 and not to 15. With
  // false, in the next line, they are added: tickets become 2 + 1 = 3.
  net().AddItem(NetworkManager::ItemDictionary{{101, 7}, {5001, 5}}, true);
  net().AddItem(std::vector<Tirvex::ITEM_DATA>{{3000, 3}, {4000, 1}}, false);
  net().SetItem(101, 0);
  net().AddItem(Tirvex::ITEM_DATA{2001, 1});
  EXPECT_EQ(data().Ruby(), 5);
  EXPECT_EQ(data().Hint(), 3);
  EXPECT_EQ(data().Ticket(), 3);
  EXPECT_EQ(data().GetItemCount(101), 0);
  EXPECT_EQ(data().GetItemCount(2001), 1);
  // Frames are run first, so that a request still waiting to be sent would be seen by the check
  // that follows.
  Settle();
  // Preference degrees may go below zero; nothing here was a cheat.
  EXPECT_TRUE(backend_.Requests().empty());

  // Spending more rubies than held is: the ban is reported.
  net().AddItem(5001, -6);
  ASSERT_TRUE(Settle());
  auto updates = backend_.Requests("onUpdateUserData");
  ASSERT_EQ(updates.size(), 1u);
  Json packet = ScriptedBackend::Packet(updates[0]);
  EXPECT_EQ(packet["IS_BAN"], true);
  EXPECT_EQ(packet["LOG"]["NAME"], "BanUser");
}

class NetworkClock : public ServerFixture {};

TEST_F(NetworkClock, EastOfUtcTheServerStampMovesOntoTheWallClockAndTheDayTurnsAtLocalMidnight) {
  // A POSIX time zone string counts hours west of UTC, so the minus sign means nine hours east.
  ScopedTimeZone zone("JST-9");  // UTC+9, no daylight saving
  // 2024-03-01 15:30:00 UTC, 10 s ago.
  net().SetServerTime(1'709'307'000'000);
  // The tick counts seconds since the server time was set. Writing it directly lets ten seconds
  // pass without running frames.
  Tirvex::GameManager::Instance().m_fTick = 10.0f;

  // 2024-03-02 00:30:10 on the wall-clock scale.
  EXPECT_EQ(net().GetCurrentUTCTime(), 1'709'339'410'000);
  Tirvex::DateTime local = net().GetCurrentLocalTime();
  EXPECT_EQ(local.ToString(), "2024-03-02 00:30:10.000");

  // That day is a new day for attendance and the daily reward: yesterday 23:50 was another.
  int64_t yesterdayLate = 1'709'339'410'000 - 40 * 60 * 1000;
  int64_t todayEarly = 1'709'339'410'000 - 20 * 60 * 1000;
  struct Case {
    int64_t last;
    bool newDay;
  } cases[] = {{0, true}, {yesterdayLate, true}, {todayEarly, false}};
  for (const auto& c : cases) {
    record().ATTENDANCE_DT = c.last;
    record().DAILY_REWARD.OBTAIN_DT = c.last;
    EXPECT_EQ(data().IsNewAttendance(), c.newDay) << c.last;
    EXPECT_EQ(data().IsAvailableTodayDailyReward(), c.newDay) << c.last;
  }

  // Frames move the clock on by their time.
  int64_t before = net().GetCurrentUTCTime();
  host_.Step(60);
  // Sixty frames amount to one second. The margin leaves room for rounding, as the tick is a float
  // that sums up frame times.
  EXPECT_NEAR(double(net().GetCurrentUTCTime() - before), 1000.0, 20.0);
}

TEST_F(NetworkClock, AServerConfigurationSetsTheServerTimeAndStartsTheTickAgain) {
  backend_.SetAnswer([](const std::string&, const Json&) {
    return CallResult{true,
                      R"({"FAQ":"https://faq","DT":1709307000000,"ACTIVE_USER_TACKING":true,
                               "PLATFORM":{"AOS":{"BUNDLE_VERSION":3}}})",
                      {},
                      {}};
  });
  host_.Step(120);
  // The tick must be well above zero beforehand, or the check for zero in the success callback
  // would prove nothing.
  ASSERT_GT(Tirvex::GameManager::Instance().GetTick(), 1.0f);
  int ok = 0, failed = 0;
  // The failure callback comes first and the success callback second; both take no arguments, so
  // swapping them would still compile.
  net().ReqGetServerData([&] { ++failed; },
                         [&] {
                           ++ok;
                           // The tick is read inside the callback, because the frames that follow
                           // move it on again.
                           EXPECT_EQ(Tirvex::GameManager::Instance().GetTick(), 0.0f);
                         });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(net().ServerTime(), 1'709'307'000'000);
  EXPECT_EQ(data().m_ServerData.PLATFORM.BUNDLE_VERSION, 3);

  // An answer that is not a configuration is a failure for the caller, who retries.
  backend_.SetAnswer([](const std::string&, const Json&) {
    return CallResult{true, "[]", {}, {}};
  });
  net().ReqGetServerData([&] { ++failed; }, [&] { ++ok; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(net().ServerTime(), 1'709'307'000'000);
}

class NetworkBan : public ServerFixture {};

TEST_F(NetworkBan, ABanReportShowsTheBanPopupWhoseButtonContactsSupportAndQuits) {
  UIPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  int contacted = 0, quit = 0;
  // Counters replace the real contact and quit actions, so that a tap on the button can be checked
  // without ending the test process.
  net().SetContactUsAction([&] { ++contacted; });
  platform::Device::SetQuitHandler([&] { ++quit; });

  net().ReqBan();
  ASSERT_TRUE(Settle());
  auto updates = backend_.Requests("onUpdateUserData");
  ASSERT_EQ(updates.size(), 1u);
  Json packet = ScriptedBackend::Packet(updates[0]);
  EXPECT_EQ(packet.begin().key(), "IS_BAN");
  EXPECT_EQ(packet["LOG"]["NAME"], "BanUser");
  // A ban entry writes the item as the number 0, whereas a mail entry leaves it null.
  EXPECT_EQ(packet["LOG"]["GET_ITEM"], 0);
  EXPECT_TRUE(record().IS_BAN);
  EXPECT_TRUE(popup->IsActive());
  EXPECT_EQ(popup->m_LabelTitle->Text(), "B600309");
  EXPECT_FALSE(popup->m_RootOfButtonCancel->ActiveSelf());

  // The back key does nothing; the button contacts support, then ends the application.
  host_.PressKey(platform::Key::Back);
  host_.Step(2);
  EXPECT_TRUE(popup->IsActive());
  ASSERT_TRUE(host_.TapNode("UIPopup/Frame/Confirm"));
  host_.Step(2);
  EXPECT_EQ(contacted, 1);
  EXPECT_EQ(quit, 1);
  // The handler is set through a static function and captures the local counter by reference, so
  // it is removed before that counter goes out of scope.
  platform::Device::SetQuitHandler({});
}

// The record starts banned in every pass. An explicit true in the answer keeps the ban, while an
// answer that does not mention it lets the lifting stand.
TEST_F(NetworkBan, TheClearingRequestSendsSelectItemsAndLeavesABanTheServerKeeps) {
  struct Case {
    const char* answer;
    bool banAfter;
  } cases[] = {{R"({"IS_BAN":false})", false}, {R"({"IS_BAN":true})", true}, {"{}", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    backend_.ClearRequests();
    record().IS_BAN = true;
    backend_.SetAnswer([&](const std::string&, const Json&) {
      return CallResult{true, c.answer, {}, {}};
    });
    net().ReqCancleBan({8001, 8002});
    ASSERT_TRUE(Settle());
    auto updates = backend_.Requests("onUpdateUserData");
    ASSERT_EQ(updates.size(), 1u);
    // Each listed code is sent with a quantity of 1, next to the cleared flag.
    EXPECT_EQ(ScriptedBackend::Packet(updates[0]).dump(),
              R"({"IS_BAN":false,"ITEM_LIST":{"8001":1,"8002":1}})");
    EXPECT_EQ(record().IS_BAN, c.banAfter);
  }
}

TEST_F(NetworkBan, ReadingAnAnswerSendsWhatItsItemMapsFoundAndNothingElse) {
  // Codes from 8000 to 8999 count as select items here. The query is supplied from outside, so the
  // test needs no item table.
  data().SetSelectItemQuery([](int32_t code) { return code >= 8000 && code < 9000; });
  struct Case {
    const char* answer;
    std::vector<std::string> packets;  // the requests that follow, in order
  } cases[] = {
      {R"({"ITEM_LIST": {"5001": 7}, "USED_ITEM": {"5001": 3}})", {}},
      {R"({"NICK": "no maps"})", {}},
      {R"({"ITEM_LIST": {"8001": 3, "8002": 1}})", {R"({"IS_BAN":false,"ITEM_LIST":{"8001":1}})"}},
      // A ban wins: the clearing would lift it.
      {R"({"ITEM_LIST": {"5001": -1}, "USED_ITEM": {"8001": 2}})", {"ban"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    backend_.ClearRequests();
    record().IS_BAN = false;
    // No closing action is passed, which JsonOverwrite accepts. In the third case 8001 is held 3
    // times and goes back to 1, while 8002 is already at 1 and is left out of the packet.
    net().JsonOverwrite(c.answer, nullptr);
    ASSERT_TRUE(Settle());
    auto updates = backend_.Requests("onUpdateUserData");
    ASSERT_EQ(updates.size(), c.packets.size());
    for (size_t i = 0; i < updates.size(); ++i) {
      Json packet = ScriptedBackend::Packet(updates[i]);
      // "ban" is only a marker: a ban packet carries a log entry with the current time, so it
      // cannot be compared as fixed text.
      if (c.packets[i] == "ban") {
        EXPECT_EQ(packet["IS_BAN"], true);
        EXPECT_EQ(packet["LOG"]["NAME"], "BanUser");
      } else {
        EXPECT_EQ(packet.dump(), c.packets[i]);
      }
    }
  }
}

TEST_F(NetworkBan, ASignInSendsNoRequestForARecordWithNothingToTell) {
  data().SetSelectItemQuery([](int32_t code) { return code >= 8000 && code < 9000; });
  struct Case {
    const char* record;
    size_t updates;
  } cases[] = {
      {R"({"NICK": "Mina", "ITEM_LIST": {"5001": 7}, "USED_ITEM": {"5001": 3}})", 0},
      {R"({"NICK": "Mina", "ITEM_LIST": {"8001": 2}, "USED_ITEM": {"5001": 3}})", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    backend_.ClearRequests();
    backend_.SetAnswer([&](const std::string& name, const Json& data) {
      // Only the read of the record gets the case's text. An update that follows is accepted in
      // the normal way, so the second case, with 8001 held twice, should end after one clearing
      // request.
      if (name == "onGetAllV2") return CallResult{true, c.record, {}, {}};
      return ScriptedBackend::Accept(name, data);
    });
    net().ReqGetAll(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(record().NICK, "Mina");
    EXPECT_EQ(backend_.Requests("onUpdateUserData").size(), c.updates);
  }
}

TEST_F(NetworkBan, TheErrorPopupOffersOnlyItsConfirmButtonWhichRetries) {
  UIPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  int retried = 0;
  net().ShowErrorPopup([&] { ++retried; });
  EXPECT_TRUE(popup->IsActive());
  EXPECT_EQ(popup->m_LabelTitle->Text(), "L600223");
  EXPECT_FALSE(popup->m_RootOfButtonCancel->ActiveSelf());
  // The back key must neither close the popup nor count as a retry, so the player can leave it
  // only through the button.
  host_.PressKey(platform::Key::Back);
  host_.Step(2);
  EXPECT_TRUE(popup->IsActive());
  EXPECT_EQ(retried, 0);
  ASSERT_TRUE(host_.TapNode("UIPopup/Frame/Confirm"));
  host_.Step(2);
  EXPECT_EQ(retried, 1);
  EXPECT_FALSE(popup->IsActive());
}

TEST_F(NetworkBan, APushTokenIsReportedOnlyWhenItChanges) {
  record().PUSH_TOKEN = "old";
  net().Initialization();
  // This token equals the one on the record, so nothing is sent. The next one differs, which gives
  // a single request with only that key, and the record then holds the new token.
  FirebaseManager::Instance().OnChangedPushToken("old");
  FirebaseManager::Instance().OnChangedPushToken("new");
  ASSERT_TRUE(Settle());
  auto updates = backend_.Requests("onUpdateUserData");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(ScriptedBackend::Packet(updates[0]).dump(), R"({"PUSH_TOKEN":"new"})");
  EXPECT_EQ(record().PUSH_TOKEN, "new");
}

}  // namespace
}  // namespace server_test
