// How each kind of editor field reads from a scene file, is checked before anything is
// built, is written for the dump and is carried over to a clone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro {

struct TypeInfo;

// What a field may refer to while a scene is checked and built: objects of the same file,
// by their id.
class SceneRefs {
 public:
  virtual ~SceneRefs() = default;
  // What counts as an id is up to the implementation: live editing answers with object names
  // instead of scene file ids.
  virtual bool has_object(const std::string& id) const = 0;
  // Whether the object with that id will carry a component that `matches`.
  virtual bool object_has(const std::string& id,
                          const std::function<bool(const Component&)>& matches) const = 0;
  virtual Object* object(const std::string& id) const = 0;  // only while building
  // The types of the components the object with that id carries, in order; none where the
  // refs know no objects.
  virtual std::vector<const TypeInfo*> component_types(const std::string&) const { return {}; }
};

// Maps objects of a cloned subtree to their copies.
using CloneMap = std::unordered_map<const Object*, Object*>;

// Left undefined on purpose of the language rule that a field type without a specialization then
// fails to compile. Each specialization supplies the same static functions: `check` returns an
// empty string for an acceptable value or else the message, and `assign` relies on that check
// having passed.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<std::int32_t> {
  static std::string type() { return "int"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    // A number written as 3.0 is stored as floating point and refused here, although its value is
    // whole.
    if (!v.is_number_integer()) return "expected an integer";
    // 3000000000 is an integer but exceeds 2147483647; without this test the conversion in
    // `assign` would silently change its value.
    if (!json_integer<std::int32_t>(v)) return "integer out of 32-bit range";
    return {};
  }
  static void assign(std::int32_t& f, const nlohmann::json& v, const SceneRefs&) {
    f = v.get<std::int32_t>();
  }
  static nlohmann::json dump(std::int32_t f) { return f; }
  static void remap(std::int32_t&, const CloneMap&) {}
};

template <>
struct FieldCodec<float> {
  static std::string type() { return "float"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    // Integers pass too, so a scene may write 5 for 5.0.
    if (!v.is_number()) return "expected a number";
    // 1e39 is a valid JSON number but lies above the largest float, about 3.4e38, so it is refused
    // before `assign` narrows it.
    return json_float(v) ? std::string() : "the number is beyond a float's range";
  }
  static void assign(float& f, const nlohmann::json& v, const SceneRefs&) { f = v.get<float>(); }
  static nlohmann::json dump(float f) { return f; }
  static void remap(float&, const CloneMap&) {}
};

template <>
struct FieldCodec<bool> {
  static std::string type() { return "bool"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    return v.is_boolean() ? std::string() : "expected true or false";
  }
  static void assign(bool& f, const nlohmann::json& v, const SceneRefs&) { f = v.get<bool>(); }
  static nlohmann::json dump(bool f) { return f; }
  static void remap(bool&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::string> {
  // Live editing compares this exact text to tell text fields from the rest, so a change here must
  // be made there too.
  static std::string type() { return "string"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    return v.is_string() ? std::string() : "expected a string";
  }
  static void assign(std::string& f, const nlohmann::json& v, const SceneRefs&) {
    f = v.get<std::string>();
  }
  static nlohmann::json dump(const std::string& f) { return f; }
  static void remap(std::string&, const CloneMap&) {}
};

// Null and the empty string stay distinct: null clears the optional, while "" stores a present but
// empty string.
template <>
struct FieldCodec<std::optional<std::string>> {
  static std::string type() { return "string or null"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    return v.is_string() || v.is_null() ? std::string() : "expected a string or null";
  }
  static void assign(std::optional<std::string>& f, const nlohmann::json& v, const SceneRefs&) {
    if (v.is_null())
      f.reset();
    else
      f = v.get<std::string>();
  }
  static nlohmann::json dump(const std::optional<std::string>& f) {
    return f ? nlohmann::json(*f) : nlohmann::json(nullptr);
  }
  static void remap(std::optional<std::string>&, const CloneMap&) {}
};

// Structured data a component reads itself (an animator's states, say); any JSON value.
template <>
struct FieldCodec<nlohmann::json> {
  static std::string type() { return "JSON value"; }
  // Ids inside the value are not checked here, and `remap` does not redirect them in a clone; the
  // component that reads the data has to deal with them.
  static std::string check(const nlohmann::json&, const SceneRefs&) { return {}; }
  static void assign(nlohmann::json& f, const nlohmann::json& v, const SceneRefs&) { f = v; }
  static nlohmann::json dump(const nlohmann::json& f) { return f; }
  static void remap(nlohmann::json&, const CloneMap&) {}
};

// The check shared by the vector types; each derived codec adds its own reading and writing.
template <int N>
struct VectorCodec {
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    // The exact length is what lets `assign` index the elements without testing the size again.
    if (!v.is_array() || v.size() != N)
      return "expected an array of " + std::to_string(N) + " numbers";
    for (const auto& e : v)
      if (!e.is_number()) return "expected an array of " + std::to_string(N) + " numbers";
    // Ranges are tested only after every element is known to be a number, so [1e39, "x", 0]
    // reports the wrong kind of element, not the range of element 0.
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!json_float(v[i])) return "element " + std::to_string(i) + " is beyond a float's range";
    return {};
  }
};

template <>
struct FieldCodec<vec3> : VectorCodec<3> {
  static std::string type() { return "vector3"; }
  static void assign(vec3& f, const nlohmann::json& v, const SceneRefs&) {
    f = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  // A braced list of plain numbers becomes a JSON array; the library makes an object only of pairs
  // that begin with a string.
  static nlohmann::json dump(vec3 f) { return {f.x, f.y, f.z}; }
  static void remap(vec3&, const CloneMap&) {}
};

template <>
struct FieldCodec<vec2> : VectorCodec<2> {
  static std::string type() { return "vector2"; }
  static void assign(vec2& f, const nlohmann::json& v, const SceneRefs&) {
    f = {v[0].get<float>(), v[1].get<float>()};
  }
  static nlohmann::json dump(vec2 f) { return {f.x, f.y}; }
  static void remap(vec2&, const CloneMap&) {}
};

// A reference is the id of an object in the same scene file, or null for none.
template <>
struct FieldCodec<Ref<Object>> {
  // Live editing recognises references by this text, and finds lists of them by the word
  // "reference" within it.
  static std::string type() { return "object reference"; }
  static std::string check(const nlohmann::json& v, const SceneRefs& refs) {
    if (v.is_null()) return {};
    if (!v.is_string()) return "expected an object id or null";
    // The id is looked up before anything is assigned, so a misspelt one is reported with its
    // text.
    if (!refs.has_object(v.get<std::string>()))
      return "refers to " + quoted_excerpt(v.get<std::string>()) +
             ", which is not an object of this scene";
    return {};
  }
  static void assign(Ref<Object>& f, const nlohmann::json& v, const SceneRefs& refs) {
    // Needs refs that can already hand out the object, so it belongs to the building stage, after
    // `check` has accepted the id.
    f = v.is_null() ? Ref<Object>() : Ref<Object>(refs.object(v.get<std::string>()));
  }
  static nlohmann::json dump(const Ref<Object>& f) {
    // A reference whose object is gone dumps as null, just like one that was not set. A live one
    // is written by object name, which need not be its id in the scene file.
    return f.alive() ? nlohmann::json(f.get().name()) : nlohmann::json(nullptr);
  }
  static void remap(Ref<Object>& f, const CloneMap& map) {
    // Only references into the cloned subtree are redirected. A cloned door that refers to its own
    // hinge gets the copied hinge, while its reference to a player outside the subtree still names
    // the same player.
    if (auto it = map.find(f.get_or_null()); it != map.end()) f = Ref<Object>(it->second);
  }
};

// Serves references to any class derived from Component. The base test and the casts need the
// complete class, so its header must be included where such a field is registered.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static std::string type() { return "component reference"; }
  // The cast also accepts classes derived from T, as `find` does when the reference is assigned.
  // Being static, the function can be passed to `object_has` as a plain pointer.
  static bool matches(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
  static std::string check(const nlohmann::json& v, const SceneRefs& refs) {
    if (v.is_null()) return {};
    if (!v.is_string()) return "expected an object id or null";
    const auto id = v.get<std::string>();
    if (!refs.has_object(id))
      return "refers to " + quoted_excerpt(id) + ", which is not an object of this scene";
    // The object may exist and still lack the component; catching that here keeps `assign` from
    // looking up a component that is not there.
    if (!refs.object_has(id, &matches))
      return "refers to " + quoted_excerpt(id) + ", which has no component of the field's type";
    return {};
  }
  static void assign(Ref<T>& f, const nlohmann::json& v, const SceneRefs& refs) {
    // The file names only the object, so the reference takes its first live component of type T.
    // The object's components must therefore be added before references are assigned.
    f = v.is_null() ? Ref<T>() : Ref<T>(refs.object(v.get<std::string>())->template find<T>());
  }
  static nlohmann::json dump(const Ref<T>& f) {
    return f.alive() ? nlohmann::json(f.get().object().name()) : nlohmann::json(nullptr);
  }
  static void remap(Ref<T>& f, const CloneMap& map) {
    // The owning object is reached through the component, so an empty or dead reference is left as
    // it is.
    if (!f.alive()) return;
    // The map pairs objects, not components, so the counterpart is found by type on the copied
    // object. That object must already have its components by now.
    if (auto it = map.find(&f.get().object()); it != map.end())
      f = Ref<T>(it->second->template find<T>());
  }
};

// Builds on the codec of the element type, so lists can nest: the type text of a list of integer
// lists is "list of list of int".
template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string type() { return "list of " + FieldCodec<E>::type(); }
  static std::string check(const nlohmann::json& v, const SceneRefs& refs) {
    if (!v.is_array()) return "expected a list";
    // Stops at the first bad element and puts its index before the message; in nested lists the
    // indexes chain, as in "element 2: element 0: expected an integer".
    for (std::size_t i = 0; i < v.size(); ++i)
      if (auto error = FieldCodec<E>::check(v[i], refs); !error.empty())
        return "element " + std::to_string(i) + ": " + error;
    return {};
  }
  static void assign(std::vector<E>& f, const nlohmann::json& v, const SceneRefs& refs) {
    // Old contents are replaced, not merged: a list of five assigned from two values ends with
    // two, each starting from the element's default.
    f.assign(v.size(), E{});
    for (std::size_t i = 0; i < v.size(); ++i) FieldCodec<E>::assign(f[i], v[i], refs);
  }
  static nlohmann::json dump(const std::vector<E>& f) {
    // Starting from an explicit array makes an empty list dump as [] rather than null.
    auto out = nlohmann::json::array();
    for (const auto& e : f) out.push_back(FieldCodec<E>::dump(e));
    return out;
  }
  // Works on the elements in place; each one decides by its own codec whether the clone map
  // concerns it.
  static void remap(std::vector<E>& f, const CloneMap& map) {
    for (auto& e : f) FieldCodec<E>::remap(e, map);
  }
};

}  // namespace velmaro
