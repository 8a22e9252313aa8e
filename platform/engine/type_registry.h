// Reflection, written once: every component type registers the name scenes use, its editor
// fields and its public operations. The scene loader fills fields from it, UI buttons bind
// to operations by name, and deferred calls go through the same table.
//
//   class MoneySave : public Component {
//    public:
//     static void describe(TypeBuilder<MoneySave>& type) {
//       type.field("pox", &MoneySave::pox);
//       type.operation("ShowRewardedAd", &MoneySave::ShowRewardedAd);
//     }
//   };
//   registry.add<MoneySave>("MoneySave");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/field_codec.h"

namespace velmaro {

struct FieldInfo {
  std::string name;
  std::string type;  // for messages
  std::function<std::string(const nlohmann::json&, const SceneRefs&)> check;
  std::function<void(Component&, const nlohmann::json&, const SceneRefs&)> assign;
  std::function<nlohmann::json(const Component&)> dump;
  std::function<void(Component&, const CloneMap&)> remap;
  std::function<const void*(const Component&)> address;  // of the member in the component
};

struct OperationInfo {
  std::string name;
  bool takes_argument = false;
  std::function<void(Component&, const std::string& argument)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cpp_type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  std::unique_ptr<Component> prototype;  // a default instance, to ask what the type derives from
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Checks the fields a scene sets on a component of this type together, when the scene is
  // read: what no single field can tell (a button's bound operation, an animator's graph).
  // Returns what is wrong, or an empty string.
  using ComponentCheck = std::string (*)(const nlohmann::json& fields, const std::string& object_id,
                                         const SceneRefs& refs);
  ComponentCheck check = nullptr;

  const FieldInfo* find_field(std::string_view field) const;
  const OperationInfo* find_operation(std::string_view operation) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    using Codec = FieldCodec<F>;
    info_.fields.push_back(FieldInfo{
        std::move(name), Codec::type(), &Codec::check,
        [member](Component& c, const nlohmann::json& v, const SceneRefs& refs) {
          Codec::assign(static_cast<T&>(c).*member, v, refs);
        },
        [member](const Component& c) { return Codec::dump(static_cast<const T&>(c).*member); },
        [member](Component& c, const CloneMap& map) {
          Codec::remap(static_cast<T&>(c).*member, map);
        },
        [member](const Component& c) -> const void* {
          return &(static_cast<const T&>(c).*member);
        }});
    return *this;
  }

  TypeBuilder& operation(std::string name, void (T::*fn)()) {
    info_.operations.push_back({std::move(name), false, [fn](Component& c, const std::string&) {
                                  (static_cast<T&>(c).*fn)();
                                }});
    return *this;
  }
  TypeBuilder& operation(std::string name, void (T::*fn)(std::string)) {
    info_.operations.push_back({std::move(name), true, [fn](Component& c, const std::string& a) {
                                  (static_cast<T&>(c).*fn)(a);
                                }});
    return *this;
  }
  TypeBuilder& operation(std::string name, void (T::*fn)(const std::string&)) {
    info_.operations.push_back({std::move(name), true, [fn](Component& c, const std::string& a) {
                                  (static_cast<T&>(c).*fn)(a);
                                }});
    return *this;
  }
  TypeBuilder& check(TypeInfo::ComponentCheck fn) {
    info_.check = fn;
    return *this;
  }

  // An operation that is a routine: calling it starts the routine on the component.
  TypeBuilder& operation(std::string name, Routine (T::*fn)()) {
    info_.operations.push_back({std::move(name), false, [fn](Component& c, const std::string&) {
                                  auto& self = static_cast<T&>(c);
                                  self.start_routine((self.*fn)());
                                }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp_type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    info->copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    info->prototype = std::make_unique<T>();
    if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
      TypeBuilder<T> builder(*info);
      T::describe(builder);
    }
    return insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo& of() const {
    if (const auto* info = find(typeid(T))) return *info;
    throw std::logic_error("component type is not registered");
  }
  std::vector<std::string> names() const;

 private:
  TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
  std::map<std::type_index, const TypeInfo*> by_type_;
};

}  // namespace velmaro
