#include "platform/engine/scene_file.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine/type_registry.h"

namespace velmaro {
namespace {

using nlohmann::json;

// Builds "file: object "id", component T, field "f": what" from what is known so far.
class Where {
 public:
  explicit Where(std::string file) : file_(std::move(file)) {}
  Where object(const std::string& id) const { return with("object \"" + id + "\""); }
  Where component(const std::string& type) const { return with("component " + type); }
  Where field(const std::string& name) const { return with("field \"" + name + "\""); }
  Where with_part(std::string part) const { return with(std::move(part)); }
  [[noreturn]] void fail(const std::string& what) const {
    std::string message = file_;
    for (std::size_t i = 0; i < parts_.size(); ++i) message += (i == 0 ? ": " : ", ") + parts_[i];
    throw SceneError(message + ": " + what);
  }

 private:
  Where with(std::string part) const {
    Where next = *this;
    next.parts_.push_back(std::move(part));
    return next;
  }
  std::string file_;
  std::vector<std::string> parts_;
};

void only_keys(const json& value, std::initializer_list<const char*> keys, const Where& where) {
  for (const auto& [key, unused] : value.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) where.fail("unknown key \"" + key + "\"");
  }
}

vec3 read_vec3(const json& parent, const char* key, vec3 fallback, const Where& where) {
  if (!parent.contains(key)) return fallback;
  const json& v = parent[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    where.field(key).fail("expected an array of 3 numbers");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

template <class T>
T read_value(const json& parent, const char* key, T fallback, const Where& where) {
  if (!parent.contains(key)) return fallback;
  const json& v = parent[key];
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) where.field(key).fail("expected true or false");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) where.field(key).fail("expected a string");
  } else if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) where.field(key).fail("expected an integer");
  } else {
    if (!v.is_number()) where.field(key).fail("expected a number");
  }
  return v.get<T>();
}

ColliderData read_collider(const json& value, const Where& where) {
  if (!value.is_object()) where.fail("expected an object");
  only_keys(value, {"shape", "center", "size", "trigger"}, where);
  ColliderData collider;
  const auto shape = read_value<std::string>(value, "shape", "box", where);
  if (shape == "box")
    collider.shape = ColliderShape::box;
  else if (shape == "sphere")
    collider.shape = ColliderShape::sphere;
  else if (shape == "capsule")
    collider.shape = ColliderShape::capsule;
  else
    where.field("shape").fail("expected \"box\", \"sphere\" or \"capsule\", not \"" + shape + "\"");
  collider.center = read_vec3(value, "center", collider.center, where);
  collider.size = read_vec3(value, "size", collider.size, where);
  collider.trigger = read_value(value, "trigger", false, where);
  return collider;
}

BodyData read_body(const json& value, const Where& where) {
  if (!value.is_object()) where.fail("expected an object");
  only_keys(value, {"kind", "gravity", "mass"}, where);
  BodyData body;
  const auto kind = read_value<std::string>(value, "kind", "kinematic", where);
  if (kind == "kinematic")
    body.kind = BodyKind::kinematic;
  else if (kind == "dynamic")
    body.kind = BodyKind::dynamic;
  else
    where.field("kind").fail("expected \"kinematic\" or \"dynamic\", not \"" + kind + "\"");
  body.gravity = read_value(value, "gravity", true, where);
  body.mass = read_value(value, "mass", 1.0f, where);
  return body;
}

class DataRefs final : public SceneRefs {
 public:
  explicit DataRefs(const std::map<std::string, const ObjectData*>& by_id) : by_id_(by_id) {}
  bool has_object(const std::string& id) const override { return by_id_.count(id) != 0; }
  bool object_has(const std::string& id,
                  const std::function<bool(const Component&)>& matches) const override {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return false;
    for (const ComponentData& c : it->second->components)
      if (matches(*c.type->prototype)) return true;
    return false;
  }
  Object* object(const std::string&) const override { return nullptr; }

 private:
  const std::map<std::string, const ObjectData*>& by_id_;
};

ObjectData read_object(const json& value, const TypeRegistry& types, const Where& where) {
  only_keys(value,
            {"id", "name", "tag", "layer", "active", "parent", "position", "rotation", "scale",
             "colliders", "body", "components"},
            where);
  ObjectData object;
  object.id = value["id"].get<std::string>();
  object.name = read_value<std::string>(value, "name", object.id, where);
  object.tag = read_value<std::string>(value, "tag", object.tag, where);
  object.layer = read_value(value, "layer", 0, where);
  if (object.layer < 0 || object.layer > 31)
    where.field("layer").fail("expected a layer from 0 to 31");
  object.active = read_value(value, "active", true, where);
  if (value.contains("parent") && !value["parent"].is_null())
    object.parent = read_value<std::string>(value, "parent", "", where);
  object.position = read_vec3(value, "position", object.position, where);
  object.rotation = read_vec3(value, "rotation", object.rotation, where);
  object.scale = read_vec3(value, "scale", object.scale, where);

  if (value.contains("colliders") || value.contains("body")) object.shape.emplace();
  if (value.contains("colliders")) {
    const json& colliders = value["colliders"];
    if (!colliders.is_array()) where.field("colliders").fail("expected a list");
    for (std::size_t i = 0; i < colliders.size(); ++i)
      object.shape->colliders.push_back(
          read_collider(colliders[i], where.field("colliders[" + std::to_string(i) + "]")));
  }
  if (value.contains("body")) object.shape->body = read_body(value["body"], where.field("body"));

  if (value.contains("components")) {
    const json& components = value["components"];
    if (!components.is_array()) where.field("components").fail("expected a list");
    for (std::size_t i = 0; i < components.size(); ++i) {
      const json& c = components[i];
      const Where at = where.with_part("component #" + std::to_string(i));
      if (!c.is_object()) at.fail("expected an object");
      if (!c.contains("type") || !c["type"].is_string()) at.fail("needs a \"type\" string");
      const std::string type_name = c["type"].get<std::string>();
      const Where component_at = where.component(type_name);
      only_keys(c, {"type", "enabled", "fields"}, component_at);
      ComponentData data;
      data.type = types.find(type_name);
      if (!data.type) component_at.fail("unknown component type");
      data.enabled = read_value(c, "enabled", true, component_at);
      data.fields = c.value("fields", json::object());
      if (!data.fields.is_object()) component_at.field("fields").fail("expected an object");
      object.components.push_back(std::move(data));
    }
  }
  return object;
}

// Parents come before their children, in file order otherwise; a cycle is an error.
std::vector<ObjectData> order_by_parent(std::vector<ObjectData> objects, const Where& where) {
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < objects.size(); ++i) index[objects[i].id] = i;
  std::vector<int> state(objects.size(), 0);  // 0 new, 1 visiting, 2 placed
  std::vector<ObjectData> ordered;
  ordered.reserve(objects.size());
  std::function<void(std::size_t)> place = [&](std::size_t i) {
    if (state[i] == 2) return;
    if (state[i] == 1) where.object(objects[i].id).field("parent").fail("the parent chain loops");
    state[i] = 1;
    if (objects[i].parent) place(index.at(*objects[i].parent));
    state[i] = 2;
    ordered.push_back(std::move(objects[i]));
  };
  for (std::size_t i = 0; i < objects.size(); ++i) place(i);
  return ordered;
}

}  // namespace

std::filesystem::path scene_path(const std::filesystem::path& scene_root, const std::string& name) {
  bool valid = !name.empty() && name.front() != '/' && name.back() != '/';
  for (char c : name)
    valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == ' ' || c == '/');
  valid = valid && name.find("//") == std::string::npos;
  if (!valid) throw SceneError("\"" + name + "\" is not a valid scene name");
  return scene_root / (name + ".json");
}

SceneData read_scene(const std::filesystem::path& scene_root, const std::string& name,
                     const TypeRegistry& types) {
  const auto path = scene_path(scene_root, name);
  const std::string file = "scenes/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError("no scene named \"" + name + "\" (" + file + " cannot be read)");
  std::ostringstream text;
  text << in.rdbuf();
  return parse_scene(text.str(), name, file, types);
}

SceneData parse_scene(const std::string& text, const std::string& name, const std::string& file,
                      const TypeRegistry& types) {
  const Where where(file);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    where.fail("malformed JSON at byte " + std::to_string(error.byte));
  }
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
    where.fail("expected an object with an \"objects\" list");
  only_keys(root, {"objects"}, where);

  SceneData scene{name, file, {}};
  std::set<std::string> ids;
  for (std::size_t i = 0; i < root["objects"].size(); ++i) {
    const json& value = root["objects"][i];
    const Where at = where.with_part("object #" + std::to_string(i));
    if (!value.is_object()) at.fail("expected an object");
    if (!value.contains("id") || !value["id"].is_string() || value["id"].get<std::string>().empty())
      at.fail("needs a non-empty \"id\" string");
    const auto id = value["id"].get<std::string>();
    if (!ids.insert(id).second) where.object(id).fail("duplicate id");
    scene.objects.push_back(read_object(value, types, where.object(id)));
  }

  std::map<std::string, const ObjectData*> by_id;
  for (const auto& object : scene.objects) by_id[object.id] = &object;
  for (const auto& object : scene.objects)
    if (object.parent && !by_id.count(*object.parent))
      where.object(object.id).field("parent").fail("refers to \"" + *object.parent +
                                                   "\", which is not an object of this scene");

  const DataRefs refs(by_id);
  for (const auto& object : scene.objects)
    for (const auto& component : object.components)
      for (const auto& [key, value] : component.fields.items()) {
        const Where at = where.object(object.id).component(component.type->name).field(key);
        const FieldInfo* field = component.type->find_field(key);
        if (!field) at.fail("unknown field");
        if (auto error = field->check(value, refs); !error.empty()) at.fail(error);
      }

  scene.objects = order_by_parent(std::move(scene.objects), where);
  return scene;
}

}  // namespace velmaro
