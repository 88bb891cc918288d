/*
 * Turns JSON templates into node trees. Instantiate reads the text, InstantiateFromText parses it,
 * Build creates the nodes through the recursive BuildNode, and the finished tree joins its parent
 * only if ctx.Ok() holds. Problems are gathered in the LoadContext instead of stopping the build,
 * so one load can report several. Behaviours are created by class name through Factory, so a class
 * must be registered before a template that names it is built.
 */
#include "platform/ui/Template.h"

#include <map>
#include <mutex>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "platform/ui/Tween.h"

namespace ui {

using platform::Json;

// With file "menu.json" and node path "Menu/List" the entry reads "menu.json: node 'Menu/List': "
// and then the message. The path is left out while it is empty, as with parse errors.
void LoadContext::Error(const std::string& message) {
  std::string where = file;
  if (!nodePath.empty()) where += ": node '" + nodePath + "'";
  errors.push_back(where + ": " + message);
}

// --- factory

namespace {
// The map is created on first use, so Register also works from a static initialiser in another
// file, whatever the initialisation order.
std::map<std::string, Factory::Creator>& Creators() {
  static std::map<std::string, Factory::Creator> creators;
  return creators;
}
}  // namespace

// Registering a name again replaces the earlier creator.
void Factory::Register(const std::string& className, Creator creator) {
  Creators()[className] = std::move(creator);
}

// An unknown name gives null without a report; the callers add the error, since they know the
// node.
std::unique_ptr<Behaviour> Factory::Create(const std::string& className) {
  auto it = Creators().find(className);
  return it == Creators().end() ? nullptr : it->second();
}

bool Factory::Has(const std::string& className) { return Creators().count(className) > 0; }

// --- readers

namespace json_read {

// The readers share one contract: true only when a value was read. A missing key is silent and a
// wrong type is an error, and both leave the output as it was, so callers preset their defaults.
// Here both elements are checked before either is written.
bool Vec2(const Json& j, const char* key, float& x, float& y, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    ctx.Error(std::string("'") + key + "' must be a pair of numbers");
    return false;
  }
  x = (*it)[0].get<float>();
  y = (*it)[1].get<float>();
  return true;
}

bool Number(const Json& j, const char* key, float& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_number()) {
    ctx.Error(std::string("'") + key + "' must be a number");
    return false;
  }
  out = it->get<float>();
  return true;
}

bool Int(const Json& j, const char* key, int& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  // A number written with a fraction, such as 2.0, is refused rather than rounded.
  if (!it->is_number_integer()) {
    ctx.Error(std::string("'") + key + "' must be an integer");
    return false;
  }
  out = it->get<int>();
  return true;
}

bool Bool(const Json& j, const char* key, bool& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_boolean()) {
    ctx.Error(std::string("'") + key + "' must be true or false");
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool String(const Json& j, const char* key, std::string& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_string()) {
    ctx.Error(std::string("'") + key + "' must be a text");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ColorValue(const Json& j, const char* key, platform::Color& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (it->is_string()) {
    std::string s = it->get<std::string>();
    // Length and digits are checked first, so the std::stoul calls below cannot throw.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (hex) {
      // "#FF000080" gives rgb 0xFF0000 and alpha 0x80, which is 128 / 255 or about 0.5. The short
      // form is opaque.
      uint32_t rgb = static_cast<uint32_t>(std::stoul(s.substr(1, 6), nullptr, 16));
      float a = s.size() == 9 ? std::stoul(s.substr(7, 2), nullptr, 16) / 255.f : 1.f;
      out = platform::Color::FromRgb(rgb, a);
      return true;
    }
  } else if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
    bool numbers = true;
    for (auto& v : *it) numbers = numbers && v.is_number();
    if (numbers) {
      // Array components are taken as they are, without a range check; a missing fourth one means
      // alpha 1.
      out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
             it->size() == 4 ? (*it)[3].get<float>() : 1.f};
      return true;
    }
  }
  // Malformed strings and arrays fall through to here as well, so each bad form gets the same
  // message.
  ctx.Error(std::string("'") + key + "' must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
  return false;
}

// An unknown key is an error, so a misspelt one shows up instead of being ignored. Non-objects
// pass silently because the callers here report them themselves.
void CheckKeys(const Json& j, std::initializer_list<const char*> known, LoadContext& ctx) {
  if (!j.is_object()) return;
  for (auto& [k, v] : j.items()) {
    bool ok = false;
    for (const char* name : known) ok = ok || k == name;
    if (!ok) ctx.Error("unknown key '" + k + "'");
  }
}

}  // namespace json_read

// --- building

namespace {

// The key's presence decides whether the component exists: an empty object still adds one.
template <typename T>
void ConfigureComponent(Node& node, const Json& j, const char* key, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_object()) {
    ctx.Error(std::string("'") + key + "' must be an object");
    return;
  }
  // Added before it is configured, since a Configure may need its node, as ScrollView's does to
  // find its content child.
  node.AddComponent<T>()->Configure(*it, ctx);
}

void ConfigurePanel(Node& node, const Json& j, LoadContext& ctx) {
  auto it = j.find("panel");
  if (it == j.end()) return;
  if (!it->is_object()) return ctx.Error("'panel' must be an object");
  json_read::CheckKeys(*it, {"depth", "clip", "alpha"}, ctx);
  // The panel's fields are filled in directly; a key left out keeps the value the new Panel starts
  // with.
  auto* panel = node.AddComponent<Panel>();
  json_read::Int(*it, "depth", panel->depth, ctx);
  json_read::Bool(*it, "clip", panel->clipping, ctx);
  json_read::Number(*it, "alpha", panel->alpha, ctx);
}

// Returns null only for a non-object or a missing name. After other errors the node is still
// built, so that the rest of its subtree gets checked too; a non-null result therefore does not
// mean success, and Build asks ctx.Ok() for that.
std::unique_ptr<Node> BuildNode(Scene& scene, const Json& j, LoadContext& ctx,
                                const std::string& parentPath) {
  if (!j.is_object()) {
    ctx.Error("a node must be an object");
    return nullptr;
  }
  std::string name;
  if (!json_read::String(j, "name", name, ctx) || name.empty()) {
    // The path may still be that of a sibling's subtree, and this node has no name to show, so the
    // error is put on the parent.
    ctx.nodePath = parentPath;
    ctx.Error("a node needs a non-empty 'name'");
    return nullptr;
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.nodePath = path;
  json_read::CheckKeys(j,
                       {"name", "tag", "active", "pos", "scale", "size", "rotation", "alpha",
                        "panel", "sprite", "label", "texture", "collider", "button", "scroll",
                        "grid", "input", "particles", "animations", "autoplay", "tweens",
                        "behaviour", "screen", "children"},
                       ctx);
  auto node = std::make_unique<Node>(name);
  std::string tag;
  if (json_read::String(j, "tag", tag, ctx)) node->SetTag(tag);
  bool active = true;
  json_read::Vec2(j, "pos", node->position.x, node->position.y, ctx);
  // A single number scales both axes: 0.5 means (0.5, 0.5). Anything else goes to the pair reader,
  // which reports wrong types.
  if (auto it = j.find("scale"); it != j.end() && it->is_number()) {
    node->scale = {it->get<float>(), it->get<float>()};
  } else {
    json_read::Vec2(j, "scale", node->scale.x, node->scale.y, ctx);
  }
  json_read::Vec2(j, "size", node->size.x, node->size.y, ctx);
  json_read::Number(j, "rotation", node->rotation, ctx);
  json_read::Number(j, "alpha", node->alpha, ctx);
  json_read::Bool(j, "active", active, ctx);

  // Children first, so that components configured below can find them.
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      ctx.Error("'children' must be an array");
    } else {
      // Attach to the scene early so children's components see it.
      node->SetSceneRecursive(&scene);
      for (auto& child : *it) {
        auto built = BuildNode(scene, child, ctx, path);
        // A null child has already left its error in ctx, so it is skipped and its siblings are
        // still built.
        if (built) node->AddChild(std::move(built));
      }
    }
  }
  // Building the children moved the path to theirs; errors from here on belong to this node again.
  ctx.nodePath = path;
  // Needed for a node without children, which the branch above did not attach; the components
  // below may look things up in the scene.
  node->SetSceneRecursive(&scene);

  // Components are added in this fixed order, whatever the order of the keys in the template.
  ConfigurePanel(*node, j, ctx);
  ConfigureComponent<Sprite>(*node, j, "sprite", ctx);
  ConfigureComponent<Texture>(*node, j, "texture", ctx);
  ConfigureComponent<Label>(*node, j, "label", ctx);
  ConfigureComponent<ParticleEmitter>(*node, j, "particles", ctx);
  ConfigureComponent<Collider>(*node, j, "collider", ctx);
  ConfigureComponent<Button>(*node, j, "button", ctx);
  ConfigureComponent<ScrollView>(*node, j, "scroll", ctx);
  ConfigureComponent<Grid>(*node, j, "grid", ctx);
  ConfigureComponent<InputField>(*node, j, "input", ctx);
  if (auto it = j.find("tweens"); it != j.end()) {
    if (!it->is_array()) {
      ctx.Error("'tweens' must be an array");
    } else {
      for (auto& t : *it) {
        if (!t.is_object()) {
          ctx.Error("a tween must be an object");
          continue;
        }
        // Each array element gets a Tween component of its own, so one node can run several.
        node->AddComponent<Tween>()->Configure(t, ctx);
      }
    }
  }
  if (auto it = j.find("animations"); it != j.end()) {
    if (!it->is_object()) {
      ctx.Error("'animations' must be an object");
    } else {
      auto* animator = node->AddComponent<Animator>();
      animator->Configure(*it, ctx);
      std::string autoplay;
      // Comes after Configure because the name is checked against the animator's clips. The key is
      // read only when there are animations.
      if (json_read::String(j, "autoplay", autoplay, ctx) && !animator->SetAutoplay(autoplay))
        ctx.Error("'autoplay' names no clip '" + autoplay + "'");
    }
  }
  // Both keys work alike inside a node, and a node may have both. They come after the built-in
  // components, so those exist by the time a behaviour is attached.
  for (const char* key : {"behaviour", "screen"}) {
    std::string cls;
    if (!json_read::String(j, key, cls, ctx)) continue;
    auto behaviour = Factory::Create(cls);
    if (!behaviour) {
      ctx.Error("unknown class '" + cls + "'");
      continue;
    }
    node->Attach(std::move(behaviour));
  }
  // Inactive nodes are made so last, after their components exist.
  if (!active) node->SetActive(false);
  return node;
}

// The screen's "settings": numbers by name, each one the class must know.
void ApplySettings(const Json& root, Behaviour& behaviour, LoadContext& ctx) {
  // Settings are optional. The behaviour itself decides which names it knows, by returning true
  // from ApplySetting, and one refused name does not keep the others from being applied.
  auto it = root.find("settings");
  if (it == root.end()) return;
  if (!it->is_object()) {
    ctx.Error("'settings' must be an object");
    return;
  }
  for (const auto& [name, value] : it->items()) {
    if (!value.is_number())
      ctx.Error("setting '" + name + "' must be a number");
    else if (!behaviour.ApplySetting(name, value.get<float>()))
      ctx.Error("unknown setting '" + name + "'");
  }
}

void Report(const LoadContext& ctx) {
  for (auto& e : ctx.errors) platform::LogError(e);
}

}  // namespace

// The caller owns the result, which has no parent yet. Errors are left in ctx and not logged here.
std::unique_ptr<Node> Template::Build(Scene& scene, const Json& root, LoadContext& ctx) {
  const Json* top = &root;
  // A template is either a node, or {"screen": "...", "root": node}.
  if (root.is_object() && root.contains("root")) {
    json_read::CheckKeys(root, {"screen", "settings", "root"}, ctx);
    // Points into `root`, nothing is copied. The comparison with &root below then tells the two
    // template forms apart.
    top = &root["root"];
  }
  auto node = BuildNode(scene, *top, ctx, "");
  if (top != &root) {
    std::string cls;
    ctx.nodePath = node ? node->Name() : "";
    if (node && json_read::String(root, "screen", cls, ctx)) {
      auto behaviour = Factory::Create(cls);
      if (!behaviour) {
        ctx.Error("unknown screen class '" + cls + "'");
      } else {
        // Applied before Attach, so the settings are in place when the behaviour joins its node;
        // ApplySetting must not count on having a node.
        ApplySettings(root, *behaviour, ctx);
        node->Attach(std::move(behaviour));
      }
    }
  }
  // A tree with errors is freed here as a whole, including the parts that were built without
  // trouble.
  if (!ctx.Ok()) return nullptr;
  return node;
}

Node* Template::InstantiateFromText(Scene& scene, const std::string& text, const std::string& file,
                                    Node* parent) {
  LoadContext ctx;
  ctx.file = file;
  std::string error;
  Json j = platform::ParseJsonBounded(text, &error);
  // The parser signals failure through a discarded value and puts the reason in `error`.
  if (j.is_discarded()) {
    ctx.Error(error);
    Report(ctx);
    return nullptr;
  }
  auto node = Build(scene, j, ctx);
  if (!node) {
    Report(ctx);
    return nullptr;
  }
  // Without a parent the tree goes under the scene's root. The parent takes ownership, so the
  // returned pointer is only a reference; Scene::Destroy removes the node again.
  Node* target = parent ? parent : &scene.Root();
  return target->AddChild(std::move(node));
}

Node* Template::Instantiate(Scene& scene, const std::string& path, Node* parent) {
  std::string file = path;
  // The length test must come first, as size() - 5 would wrap around on a shorter path. "menu"
  // becomes "menu.json", while "menu.json" stays as it is.
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
  auto text = platform::Resources::Instance().ReadBuiltinText(file);
  if (!text) {
    platform::LogError(file + ": template not found");
    return nullptr;
  }
  return InstantiateFromText(scene, *text, file, parent);
}

}  // namespace ui
