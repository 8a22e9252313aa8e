/*
 * Looks up component types by scene name or C++ class, and their fields and operations by exact
 * name. Types enter through insert(), which keeps both maps in step: by_name_ owns each entry and
 * by_type_ points to it.
 */
#include "platform/engine/type_registry.h"

#include <stdexcept>

namespace velmaro {

const FieldInfo* TypeInfo::find_field(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::find_operation(std::string_view operation) const {
  for (const auto& o : operations)
    if (o.name == operation) return &o;
  return nullptr;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  if (by_name_.count(info->name))
    throw std::logic_error("component type registered twice: " + info->name);
  if (by_type_.count(info->cpp_type))
    throw std::logic_error("one class registered under two names: " + info->name);
  // Taken before the move empties info. The TypeInfo itself stays where it is on the heap, so this
  // reference and the pointer in by_type_ remain valid.
  TypeInfo& ref = *info;
  by_type_[info->cpp_type] = &ref;
  by_name_[info->name] = std::move(info);
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : by_name_) out.push_back(name);
  return out;
}

}  // namespace velmaro
