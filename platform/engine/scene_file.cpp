/*
 * Turns a scene's JSON text into SceneData, or throws a SceneError that names the file and, where
 * known, the object, component and field at fault. read_scene finds and reads the file and hands
 * its text to parse_scene, which reads the objects one by one, then checks what they refer to, and
 * last puts parents before children. The order matters: a parent or a field may name an object
 * that stands later in the file, so references are checked only once every object has been read.
 * Errors of reading the file and of parsing its JSON are caught and thrown again as SceneError.
 */
#include "platform/engine/scene_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/engine/type_registry.h"
#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

using nlohmann::json;

// Builds "file: object "id", component T, field "f": what" from what is known so far. The
// parts are kept as views and indexes and only spelled out when a check fails: a place is
// made for every object, collider and component read.
class Where {
 public:
  // Kept by reference: `file`, and every id, field name and type a part names, outlive the
  // places made while reading the scene.
  explicit Where(const std::string& file) : file_(&file) {}
  // Each of these returns a longer copy and leaves this place as it was, so one place can be the
  // start of many.
  Where object(std::string_view id) const { return with({Part::object, id}); }
  Where object_number(std::size_t index) const { return with({Part::object_number, {}, index}); }
  Where component(const TypeInfo& type) const { return with({Part::component, type.name}); }
  Where component_number(std::size_t index) const {
    return with({Part::component_number, {}, index});
  }
  Where unknown_component(std::string_view type) const {
    return with({Part::unknown_component, type});
  }
  Where field(std::string_view name) const { return with({Part::field, name}); }
  Where field_item(std::string_view name, std::size_t index) const {
    return with({Part::field_item, name, index});
  }
  // The first part follows the file after a colon, the others after commas, as in: scenes/a.json:
  // object "door", field "body", field "mass": what.
  [[noreturn]] void fail(const std::string& what) const {
    std::string message = *file_;
    for (std::size_t i = 0; i < count_; ++i) message += (i == 0 ? ": " : ", ") + spelled(parts_[i]);
    throw SceneError(message + ": " + what);
  }

 private:
  // `text` is a view, so a place must not be kept longer than the string it was made from. `index`
  // has a meaning only for the numbered kinds and field_item.
  struct Part {
    enum Kind {
      object,
      object_number,
      component,
      component_number,
      unknown_component,
      field,
      field_item
    };
    Kind kind;
    std::string_view text;
    std::size_t index = 0;
  };
  // The longest places made here have three parts, such as object, colliders[2], size. A part
  // beyond the limit is dropped by with(), which shortens the message but does no other harm.
  static constexpr std::size_t kMaxParts = 4;

  static std::string spelled(const Part& part) {
    const std::string text(part.text);
    switch (part.kind) {
      case Part::object:
        return "object " + quoted_excerpt(text);
      case Part::object_number:
        return "object #" + std::to_string(part.index);
      case Part::component:
        return "component " + text;
      case Part::component_number:
        return "component #" + std::to_string(part.index);
      case Part::unknown_component:
        return "component " + quoted_excerpt(text);
      case Part::field:
        return "field " + quoted_excerpt(text);
      case Part::field_item:
        return "field " + quoted_excerpt(text + "[" + std::to_string(part.index) + "]");
    }
    return text;
  }
  Where with(Part part) const {
    Where next = *this;
    if (count_ < kMaxParts) next.parts_[next.count_++] = part;
    return next;
  }

  const std::string* file_;
  std::array<Part, kMaxParts> parts_{};
  std::size_t count_ = 0;
};

// `value` is an object.
void only_keys(const json& value, std::initializer_list<std::string_view> keys,
               const Where& where) {
  // get_ref throws the JSON library's own error for anything but an object, hence the callers'
  // is_object checks. Refusing unknown keys makes a misspelt one an error, where it would
  // otherwise quietly leave the default in place.
  for (const auto& [key, unused] : value.get_ref<const json::object_t&>()) {
    bool known = false;
    for (std::string_view k : keys) known = known || key == k;
    if (!known) where.fail("unknown key " + quoted_excerpt(key));
  }
}

// Only a missing key gives the fallback. A key that is present must hold three numbers, so null or
// a shorter array is an error and no element is filled in from the fallback.
vec3 read_vec3(const json& parent, const char* key, vec3 fallback, const Where& where) {
  const auto found = parent.find(std::string_view(key));
  if (found == parent.end()) return fallback;
  const json& v = *found;
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    where.field(key).fail("expected an array of 3 numbers");
  vec3 out;
  for (int i = 0; i < 3; ++i) {
    const auto n = json_float(v[i]);
    if (!n) where.field(key).fail("element " + std::to_string(i) + " is beyond a float's range");
    out[i] = *n;
  }
  return out;
}

// T follows from the fallback unless it is given; strings must give it, since a literal such as
// "box" would make T a character pointer. The bool branch has to stand before the integral one,
// because bool counts as an integral type too.
template <class T>
T read_value(const json& parent, const char* key, T fallback, const Where& where) {
  const auto found = parent.find(std::string_view(key));
  if (found == parent.end()) return fallback;
  const json& v = *found;
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) where.field(key).fail("expected true or false");
    return v.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) where.field(key).fail("expected a string");
    return v.get<std::string>();
  } else if constexpr (std::is_integral_v<T>) {
    const auto n = json_integer<T>(v);
    if (!n) where.field(key).fail("expected an integer");
    return *n;
  } else {
    const auto n = json_float(v);
    if (!n) where.field(key).fail("expected a number within a float's range");
    return *n;
  }
}

// False for NaN as well as for 0 and negative values.
bool positive(float value) {
  return value > 0.0f;
}

// Sizes the physics world can build a shape from: a box's extents, a sphere's radius (x), a
// capsule's radius (x) and height (y, 0 for a sphere).
void check_collider_size(const ColliderData& collider, const Where& where) {
  // Components that a shape has no use for are not checked: a sphere's y and z may hold anything,
  // while a cylinder needs x and y above 0 and a capsule may have a height of 0.
  const vec3 size = collider.size;
  const bool valid = collider.shape == ColliderShape::box
                         ? positive(size.x) && positive(size.y) && positive(size.z)
                     : collider.shape == ColliderShape::sphere ? positive(size.x)
                     : collider.shape == ColliderShape::cylinder
                         ? positive(size.x) && positive(size.y)
                         : positive(size.x) && size.y >= 0.0f;
  if (valid) return;
  where.field("size").fail(collider.shape == ColliderShape::box ? "every extent must be above 0"
                           : collider.shape == ColliderShape::sphere
                               ? "the radius (x) must be above 0"
                           : collider.shape == ColliderShape::cylinder
                               ? "the radius (x) and the height (y) must be above 0"
                               : "the radius (x) must be above 0 and the height (y) 0 or more");
}

// A key left out keeps the value ColliderData starts with, except that the shape falls back to box
// and the trigger to false. The size is checked after the shape is known and even when it was left
// out, so the default size has to suit the chosen shape as well.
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
  else if (shape == "cylinder")
    collider.shape = ColliderShape::cylinder;
  else
    where.field("shape").fail("expected \"box\", \"sphere\", \"capsule\" or \"cylinder\", not " +
                              quoted_excerpt(shape));
  collider.center = read_vec3(value, "center", collider.center, where);
  collider.size = read_vec3(value, "size", collider.size, where);
  check_collider_size(collider, where);
  collider.trigger = read_value(value, "trigger", false, where);
  return collider;
}

// An empty object is valid and gives a kinematic body with gravity on, a mass of 1 and gives_way
// off.
BodyData read_body(const json& value, const Where& where) {
  if (!value.is_object()) where.fail("expected an object");
  only_keys(value, {"kind", "gravity", "mass", "gives_way"}, where);
  BodyData body;
  const auto kind = read_value<std::string>(value, "kind", "kinematic", where);
  if (kind == "kinematic")
    body.kind = BodyKind::kinematic;
  else if (kind == "dynamic")
    body.kind = BodyKind::dynamic;
  else
    where.field("kind").fail("expected \"kinematic\" or \"dynamic\", not " + quoted_excerpt(kind));
  body.gravity = read_value(value, "gravity", true, where);
  body.mass = read_value(value, "mass", 1.0f, where);
  body.gives_way = read_value(value, "gives_way", false, where);
  // Written as "not within the range" so that a NaN mass would be refused too. The mass of a
  // kinematic body is stored without a range check.
  if (body.kind == BodyKind::dynamic && !(body.mass >= kMinBodyMass && body.mass <= kMaxBodyMass))
    where.field("mass").fail(
        fmt::format("a dynamic body's mass must be from {} to {}", kMinBodyMass, kMaxBodyMass));
  return body;
}

// Answers the questions of field and component checks from the data read so far, since no Object
// exists at this stage. It keeps a reference to the map, which must outlive it and still point at
// the objects where they were read.
class DataRefs final : public SceneRefs {
 public:
  explicit DataRefs(const std::unordered_map<std::string_view, const ObjectData*>& by_id)
      : by_id_(by_id) {}
  bool has_object(const std::string& id) const override { return by_id_.count(id) != 0; }
  bool object_has(const std::string& id,
                  const std::function<bool(const Component&)>& matches) const override {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return false;
    // The data holds no component instances, so the test is put to the prototype of each
    // component's type. It can therefore tell what kind a component is, but not what its fields in
    // this scene say.
    for (const ComponentData& c : it->second->components)
      if (matches(*c.type->prototype)) return true;
    return false;
  }
  // Null for every id, even one that has_object confirms: a check that wants the object itself has
  // to cope with that.
  Object* object(const std::string&) const override { return nullptr; }
  std::vector<const TypeInfo*> component_types(const std::string& id) const override {
    std::vector<const TypeInfo*> types;
    if (auto it = by_id_.find(id); it != by_id_.end())
      for (const ComponentData& c : it->second->components) types.push_back(c.type);
    return types;
  }

 private:
  const std::unordered_map<std::string_view, const ObjectData*>& by_id_;
};

// Takes the components' fields out of `value`.
ObjectData read_object(json& value, const TypeRegistry& types, const Where& where) {
  only_keys(value,
            {"id", "name", "tag", "layer", "active", "parent", "position", "rotation", "scale",
             "colliders", "body", "components"},
            where);
  ObjectData object;
  // The caller has already made sure that the id is a non-empty string. On a JSON object that can
  // be changed, [] adds a null entry for a missing key, which is why the optional keys below are
  // tested with contains first.
  object.id = value["id"].get<std::string>();
  object.name = read_value<std::string>(value, "name", object.id, where);
  object.tag = read_value<std::string>(value, "tag", object.tag, where);
  if (value.contains("layer")) {
    const auto layer = json_integer<int>(value["layer"], 0, 31);
    if (!layer) where.field("layer").fail("expected a layer from 0 to 31");
    object.layer = *layer;
  }
  object.active = read_value(value, "active", true, where);
  // A null parent means the same as none: the object is a root.
  if (value.contains("parent") && !value["parent"].is_null())
    object.parent = read_value<std::string>(value, "parent", "", where);
  object.position = read_vec3(value, "position", object.position, where);
  object.rotation = read_vec3(value, "rotation", object.rotation, where);
  object.scale = read_vec3(value, "scale", object.scale, where);

  // Either key is enough to create the shape, so a body without colliders still has one, with an
  // empty collider list.
  if (value.contains("colliders") || value.contains("body")) object.shape.emplace();
  if (value.contains("colliders")) {
    const json& colliders = value["colliders"];
    if (!colliders.is_array()) where.field("colliders").fail("expected a list");
    for (std::size_t i = 0; i < colliders.size(); ++i)
      object.shape->colliders.push_back(
          read_collider(colliders[i], where.field_item("colliders", i)));
  }
  if (value.contains("body")) object.shape->body = read_body(value["body"], where.field("body"));

  if (value.contains("components")) {
    json& components = value["components"];
    if (!components.is_array()) where.field("components").fail("expected a list");
    for (std::size_t i = 0; i < components.size(); ++i) {
      json& c = components[i];
      // The component goes by its number until its type is found, and by the type's name from then
      // on.
      const Where at = where.component_number(i);
      if (!c.is_object()) at.fail("expected an object");
      if (!c.contains("type") || !c["type"].is_string()) at.fail("needs a \"type\" string");
      const std::string type_name = c["type"].get<std::string>();
      ComponentData data;
      data.type = types.find(type_name);
      if (!data.type) where.unknown_component(type_name).fail("unknown component type");
      const Where component_at = where.component(*data.type);
      only_keys(c, {"type", "enabled", "fields"}, component_at);
      data.enabled = read_value(c, "enabled", true, component_at);
      const auto fields = c.find("fields");
      // Moved rather than copied, which is why `value` is not const. Without "fields" the
      // component gets an empty object, so the later passes can go through the fields without a
      // special case.
      data.fields = fields == c.end() ? json::object() : std::move(*fields);
      if (!data.fields.is_object()) component_at.field("fields").fail("expected an object");
      object.components.push_back(std::move(data));
    }
  }
  return object;
}

// True if even one axis is 0, since that is enough to flatten a volume; -0 counts as 0.
bool has_zero(vec3 v) {
  return v.x == 0.0f || v.y == 0.0f || v.z == 0.0f;
}

// Takes absolute values, so a mirroring scale of -3 stretches as much as 3.
double largest(vec3 v) {
  return std::max({std::abs(double{v.x}), std::abs(double{v.y}), std::abs(double{v.z})});
}

double length(vec3 v) {
  return std::hypot(double{v.x}, double{v.y}, double{v.z});
}

// How far from the origin an object's colliders can reach, bounded from above: how much the
// scales of the object and its parents together stretch it, and how far its origin can lie.
// Worked out in double, so that a float scale times a size cannot overflow on the way.
struct Reach {
  // The starting values are those of the world itself, and serve as the parent of a root object.
  double stretch = 1.0;
  double origin = 0.0;
};

// An object's position is stretched by its parents' scales but not by its own. With a parent of
// stretch 2 and origin 10, an object at (3, 4, 0) with scale (1, 3, 1) gets stretch 2 * 3 = 6 and
// origin 10 + 2 * 5 = 20. Rotation can be left out, because it does not change a length.
Reach reach_under(const Reach& parent, const ObjectData& object) {
  return {parent.stretch * largest(object.scale),
          parent.origin + parent.stretch * length(object.position)};
}

// With stretch 6 and origin 20, a center of (0, 1, 0) and a size of (1, 2, 2) give 20 + 6 * (1 +
// 3) = 44.
double collider_reach(const Reach& reach, const ColliderData& collider) {
  return reach.origin + reach.stretch * (length(collider.center) + length(collider.size));
}

// The colliders of `objects[child]` reach beyond what physics simulates. The largest scale
// above 1 along its parent chain is named as the cause; with none, its own collider or place.
[[noreturn]] void refuse_reach(const std::vector<ObjectData>& objects,
                               const std::unordered_map<std::string_view, std::size_t>& index,
                               std::size_t child, std::size_t collider, double reach,
                               const Where& where) {
  std::size_t cause = child;
  double cause_scale = 1.0;
  // Ends only at a root, so the chain must already be known to have no loop; order_by_parent calls
  // this after its loop check. With equal scales the object nearest to the child is named, as a
  // later one must be strictly larger.
  for (std::size_t i = child;;) {
    if (largest(objects[i].scale) > cause_scale) {
      cause = i;
      cause_scale = largest(objects[i].scale);
    }
    if (!objects[i].parent) break;
    i = index.at(*objects[i].parent);
  }
  const std::string what = fmt::format(
      "the colliders of {} would reach {:g} units from the origin, beyond the {:g} "
      "physics can simulate",
      quoted_excerpt(objects[child].id), reach, kMaxColliderReach);
  const Where at = where.object(objects[cause].id);
  if (cause_scale > 1.0)
    at.field("scale").fail(fmt::format("a scale of {:g} stretches too far: {}", cause_scale, what));
  // From here on no scale is above 1, so `at` is the child itself. An empty Reach measures the
  // collider alone, as if its object stood unscaled at the origin: if even that is too far, the
  // collider is named, otherwise the position.
  if (collider_reach(Reach{}, objects[child].shape->colliders[collider]) > kMaxColliderReach)
    at.field_item("colliders", collider).fail(what);
  at.field("position").fail(what);
}

// Parents come before their children, in file order otherwise; a cycle, a chain deeper than
// kMaxHierarchyDepth and colliders flattened by a scale of 0 (their own or an ancestor's) are
// errors. Linear in the number of objects, without recursion, however long the chains.
std::vector<ObjectData> order_by_parent(std::vector<ObjectData> objects, const Where& where) {
  // Stands both for "no parent" and for "not flattened by any object".
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(objects.size());
  // Expects unique ids and parents that exist, both checked by parse_scene: a duplicate would
  // replace the earlier entry, and a missing parent would make at() throw an exception that is not
  // a SceneError.
  for (std::size_t i = 0; i < objects.size(); ++i) index[objects[i].id] = i;
  enum class State { fresh, visiting, placed };
  std::vector<State> state(objects.size(), State::fresh);
  std::vector<std::size_t> depth(objects.size(), 0);
  std::vector<std::size_t> flattened_by(objects.size(), kNone);  // the object whose scale is 0
  std::vector<Reach> reach(objects.size());
  std::vector<std::size_t> order;  // the objects are moved only at the end: `index` views their ids
  order.reserve(objects.size());
  std::vector<std::size_t> chain;
  // For the file order C, B, A, where C is a child of B and B of A, the walk from C collects C, B,
  // A and places them as A, B, C. The walks from B and A then find them placed and add nothing.
  // Each object joins a chain once, which keeps the work linear.
  for (std::size_t start = 0; start < objects.size(); ++start) {
    // Walk up to the first placed ancestor (or the root), then place the walk top-down.
    std::size_t i = start;
    while (state[i] == State::fresh) {
      state[i] = State::visiting;
      chain.push_back(i);
      if (!objects[i].parent) break;
      i = index.at(*objects[i].parent);
    }
    // The walk can stop on a visiting object in two ways: at a root it has just added, which has
    // no parent, or on coming back to an object of this same walk, which has one. Only the second
    // is a loop.
    if (state[i] == State::visiting && objects[i].parent)
      where.object(objects[i].id).field("parent").fail("the parent chain loops");
    // Taken from the back, so the topmost object comes first and the depth, flattening and reach
    // of a parent are filled in before its child reads them.
    while (!chain.empty()) {
      const std::size_t child = chain.back();
      chain.pop_back();
      ObjectData& object = objects[child];
      const std::size_t parent = object.parent ? index.at(*object.parent) : kNone;
      depth[child] = parent == kNone ? 1 : depth[parent] + 1;
      if (depth[child] > kMaxHierarchyDepth)
        where.object(object.id).field("parent").fail(
            "the parent chain is deeper than " + std::to_string(kMaxHierarchyDepth) + " levels");
      // An object's own zero scale comes before an inherited one, so the error below names the
      // nearest flat object in the chain.
      flattened_by[child] = has_zero(object.scale) ? child
                            : parent == kNone      ? kNone
                                                   : flattened_by[parent];
      reach[child] = reach_under(parent == kNone ? Reach{} : reach[parent], object);
      // The comparison is negated so that NaN is refused as well: scales multiplied down a long
      // chain can reach infinity even in double, and infinity times a length of 0 is NaN.
      if (object.shape)
        for (std::size_t c = 0; c < object.shape->colliders.size(); ++c)
          if (const double r = collider_reach(reach[child], object.shape->colliders[c]);
              !(r <= kMaxColliderReach))
            refuse_reach(objects, index, child, c, r, where);
      if (object.shape && !object.shape->colliders.empty() && flattened_by[child] != kNone) {
        const std::size_t flat = flattened_by[child];
        where.object(objects[flat].id)
            .field("scale")
            .fail("a scale of 0 leaves the colliders of " + quoted_excerpt(object.id) +
                  " without volume");
      }
      state[child] = State::placed;
      order.push_back(child);
    }
  }
  // Moving a string may invalidate views of it, so `index` must not be used from here on.
  std::vector<ObjectData> ordered;
  ordered.reserve(objects.size());
  for (std::size_t i : order) ordered.push_back(std::move(objects[i]));
  return ordered;
}

}  // namespace

// Slashes may separate folders, so "levels/one" becomes levels/one.json under the root. Dots are
// refused, so no ".." can lead out of the root, and so is a leading slash, which would make the
// path absolute and replace the root when joined.
std::filesystem::path scene_path(const std::filesystem::path& scene_root, const std::string& name) {
  bool valid = !name.empty() && name.front() != '/' && name.back() != '/';
  // The cast is needed because isalnum is undefined for negative values, which a plain char may
  // hold for bytes beyond ASCII.
  for (char c : name)
    valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == ' ' || c == '/');
  valid = valid && name.find("//") == std::string::npos;
  if (!valid) throw SceneError(quoted_excerpt(name) + " is not a valid scene name");
  return scene_root / (name + ".json");
}

SceneData read_scene(const std::filesystem::path& scene_root, const std::string& name,
                     const TypeRegistry& types) {
  const auto path = scene_path(scene_root, name);
  // The name used in messages; the file itself is opened through `path`.
  const std::string file = "scenes/" + name + ".json";
  std::string text;
  try {
    text = read_bounded_file(path, kMaxSceneFileBytes, file);
  } catch (const FileReadError& error) {
    std::error_code ignored;
    // Looked up only after reading has failed, to tell a missing scene from one that cannot be
    // read. This form of exists does not throw: if the lookup itself fails it returns false, and
    // the scene is reported as missing.
    if (!std::filesystem::exists(path, ignored))
      throw SceneError("no scene named " + quoted_excerpt(name) + " (" + file + " cannot be read)");
    throw SceneError(error.what());
  }
  return parse_scene(text, name, file, types);
}

SceneData parse_scene(const std::string& text, const std::string& name, const std::string& file,
                      const TypeRegistry& types) {
  const Where where(file);
  json root;
  try {
    root = parse_json(text, file);
  } catch (const JsonError& error) {
    throw SceneError(error.what());
  }
  // The tests rely on their order: contains and [] are reached only once the root is known to be
  // an object.
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
    where.fail("expected an object with an \"objects\" list");
  only_keys(root, {"objects"}, where);

  json& objects = root["objects"];
  SceneData scene{name, file, {}};
  scene.objects.reserve(objects.size());
  std::unordered_set<std::string> ids;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    json& value = objects[i];
    const Where at = where.object_number(i);
    if (!value.is_object()) at.fail("expected an object");
    if (!value.contains("id") || !value["id"].is_string() || value["id"].get<std::string>().empty())
      at.fail("needs a non-empty \"id\" string");
    // A copy of its own, because the place passed to read_object views it while `value` is being
    // changed.
    const auto id = value["id"].get<std::string>();
    // Ids must be unique because the maps by id, here and in order_by_parent, hold one object for
    // each.
    if (!ids.insert(id).second) where.object(id).fail("duplicate id");
    scene.objects.push_back(read_object(value, types, where.object(id)));
  }

  // Built only when the list is complete: the map views the ids and points at the objects, and
  // both would be lost if the vector moved its elements while growing.
  std::unordered_map<std::string_view, const ObjectData*> by_id;
  by_id.reserve(scene.objects.size());
  for (const auto& object : scene.objects) by_id[object.id] = &object;
  for (const auto& object : scene.objects)
    if (object.parent && !by_id.count(*object.parent))
      where.object(object.id).field("parent").fail("refers to " + quoted_excerpt(*object.parent) +
                                                   ", which is not an object of this scene");

  const DataRefs refs(by_id);
  // An empty error text means that the value passed. Only fields present in the file are looked at
  // here; one that was left out can be noticed only by the type's own check below.
  for (const auto& object : scene.objects)
    for (const auto& component : object.components)
      for (const auto& [key, value] : component.fields.items()) {
        // An init-capture: clang 14 cannot capture a structured binding itself.
        const auto at = [&, &key = key] {
          // Called only on failure, so fields that pass cost no place.
          return where.object(object.id).component(*component.type).field(key);
        };
        const FieldInfo* field = component.type->find_field(key);
        if (!field) at().fail("unknown field");
        if (auto error = field->check(value, refs); !error.empty()) at().fail(error);
      }
  // A pass of its own, so that a type's check, which may look at several fields together or at
  // other objects, runs only after every field of the scene has passed by itself. Types without a
  // check are skipped.
  for (const auto& object : scene.objects)
    for (const auto& component : object.components)
      if (component.type->check)
        if (auto error = component.type->check(component.fields, object.id, refs); !error.empty())
          where.object(object.id).component(*component.type).fail(error);

  // Has to come last: it moves the objects to a new list, after which `by_id` and `refs` no longer
  // lead to valid data.
  scene.objects = order_by_parent(std::move(scene.objects), where);
  return scene;
}

}  // namespace velmaro
