#pragma once
// Screen templates: JSON files that describe a node tree with its components, instantiated
// under a parent. The root may name a screen class ("screen"), any node a behaviour class
// ("behaviour"); both are created through the factory registry.
//
// Format of a node (every key optional except "name"):
//   name, tag, active (bool), pos [x, y], scale [x, y] or s, size [w, h], rotation, alpha,
//   panel {depth, clip, alpha}, sprite {...}, label {...}, texture {...}, collider {...},
//   button {...}, scroll {...}, grid {...}, input {...}, particles {...},
//   animations {name: {...}}, tweens [...], behaviour "ClassName", children [...]
// The keys of each component are documented in its header. A screen template may add
// "settings": {"kNAME": number, ...}, handed to the screen class before it is attached.
//
// A template that cannot be read, is not valid JSON, has an unknown key, a value of the wrong
// type, or names an unknown class is reported with its file and node path, and creates
// nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Json.h"

namespace ui {

class Node;
class Behaviour;
class Scene;

// Collects problems while a template is read; one bad value fails the whole template.
struct LoadContext {
  std::string file;
  std::string nodePath;
  std::vector<std::string> errors;
  void Error(const std::string& message);
  bool Ok() const { return errors.empty(); }
};

class Factory {
 public:
  using Creator = std::function<std::unique_ptr<Behaviour>()>;
  // Binds a class name used in templates to a C++ class. Re-registering replaces.
  static void Register(const std::string& className, Creator creator);
  // Binds `className` to T, made with its default constructor.
  template <typename T>
  static void Bind(const std::string& className) {
    Register(className, [] { return std::make_unique<T>(); });
  }
  static std::unique_ptr<Behaviour> Create(const std::string& className);
  static bool Has(const std::string& className);
};

class Template {
 public:
  // Loads "<path>.json" (the extension is added when missing) from the built-in resources and
  // builds it under `parent`. Returns the new root node, or null after reporting the problem.
  static Node* Instantiate(Scene& scene, const std::string& path, Node* parent);
  // Builds from JSON text; `file` names the source in messages.
  static Node* InstantiateFromText(Scene& scene, const std::string& text, const std::string& file,
                                   Node* parent);
  // Builds a detached node tree (nothing is created on failure).
  static std::unique_ptr<Node> Build(Scene& scene, const platform::Json& root, LoadContext& ctx);
};

// Helpers for component Configure functions.
namespace json_read {
bool Vec2(const platform::Json& j, const char* key, float& x, float& y, LoadContext& ctx);
bool Number(const platform::Json& j, const char* key, float& out, LoadContext& ctx);
bool Int(const platform::Json& j, const char* key, int& out, LoadContext& ctx);
bool Bool(const platform::Json& j, const char* key, bool& out, LoadContext& ctx);
bool String(const platform::Json& j, const char* key, std::string& out, LoadContext& ctx);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
bool ColorValue(const platform::Json& j, const char* key, platform::Color& out, LoadContext& ctx);
// Reports every key of `j` that is not in `known`.
void CheckKeys(const platform::Json& j, std::initializer_list<const char*> known, LoadContext& ctx);
}  // namespace json_read

}  // namespace ui
