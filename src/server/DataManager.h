#pragma once
// What the client keeps about the player and the server. For now: the local configuration
// (CONFIG_DATA, loaded at start-up and saved on every change) and the readers of the JSON
// tables of the Scripts bundle. The server configuration, the player record, the memory table
// and the coupon cache join it with the player data.
//
// A plain singleton, created on first use and never destroyed.
#include <string>
#include <vector>

#include "content/Enums.h"
#include "content/JsonBinding.h"
#include "frame/SingletonObject.h"
#include "platform/Json.h"
#include "server/CONFIG_DATA.h"

class DataManager : public Tirvex::SingletonObject<DataManager> {
 public:
  CONFIG_DATA m_ConfigData;

  // --- life cycle
  // At start-up: loads the configuration; a configuration that signs in automatically but
  // names no login type (from before the type was kept) becomes Guest, Facebook or Google by
  // its old flags, and is saved.
  void Initialization();

  // --- local configuration
  // The held configuration, loaded first when none is held yet.
  CONFIG_DATA& GetConfigData();
  void SaveConfigData();
  void SetAutoLogin(bool autoLogin, int type);
  void SetLoginState(bool isLogin, bool isGuest, bool isFacebook);

  // --- tables of the Scripts bundle
  // The root array of the entry `fileName` (it carries its extension) of bundle Scripts,
  // through ResourceManager::LoadBundleResource; an empty array (reported) when the entry is
  // missing, is not JSON or its root is not an array.
  platform::Json ReadJsonArray(const std::string& fileName);
  // Empties `list`, then appends one record per element of ReadJsonArray(fileName).
  template <Tirvex::BoundRecord T>
  void ParseToData(std::vector<T>& list, const std::string& fileName) {
    list.clear();
    Tirvex::BindContext context(fileName);
    Tirvex::BindTable(ReadJsonArray(fileName, context), list, context);
  }
  // Appends one record per child of `node` (the members of an object or the items of an
  // array, in order), skipping nulls; nothing when `node` is absent (null). `source` names
  // the node in reports.
  template <Tirvex::BoundRecord T>
  void ParseToJsonData(std::vector<T>& list, const platform::Json* node,
                       const std::string& source = "JSON node") {
    if (!node || node->is_null()) return;
    Tirvex::BindContext context(source);
    if (!node->is_object() && !node->is_array()) {
      context.WrongValue(*node, "an object or an array");
      return;
    }
    size_t index = 0;
    for (const auto& child : *node) {
      context.SetElement(index++);
      if (child.is_null()) continue;
      T record{};
      if (Tirvex::Bind(child, record, context)) list.push_back(std::move(record));
    }
  }

 private:
  platform::Json ReadJsonArray(const std::string& fileName, Tirvex::BindContext& context);

  bool m_bConfigLoaded = false;
};
