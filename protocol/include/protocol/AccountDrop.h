#pragma once
// The account drop, as the game sends it and the backend takes it: one record change that sets
// exactly these keys, each to null. The game (server layer) and the backend's change validator
// both read this list, so neither can drift from the other.
#include <array>

namespace protocol {

inline constexpr std::array<const char*, 26> kAccountDropKeys = {"ACTIVE_DT",
                                                                 "AD",
                                                                 "ATTENDANCE_DT",
                                                                 "CARD",
                                                                 "CONNECT_COUNT",
                                                                 "COUNTRY",
                                                                 "DM",
                                                                 "DT",
                                                                 "ENDING_LIST",
                                                                 "GMT",
                                                                 "HINT_AD_DT",
                                                                 "IS_BAN",
                                                                 "ITEM_LIST",
                                                                 "LAST_EPISODE_INDEX",
                                                                 "LIMITED_AD_VIEW",
                                                                 "LOG",
                                                                 "MAIL",
                                                                 "NICK",
                                                                 "NORMALIZATION",
                                                                 "PREV_NICK",
                                                                 "PUSH_TOKEN",
                                                                 "QUEST",
                                                                 "RND_BOX_LIST",
                                                                 "ROUND_OF_EPISODE",
                                                                 "SHOP_AD_DT",
                                                                 "USED_ITEM"};

}  // namespace protocol
