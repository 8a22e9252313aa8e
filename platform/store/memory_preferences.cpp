/*
 * Keeps preferences in one in-memory table and counts saves instead of writing them. Setters
 * change the table and getters read it; save() asks the table whether anything is unsaved before
 * it counts a commit and marks the table clean.
 */
#include "platform/store/store.h"
#include "platform/store/value_table.h"

namespace velmaro {

struct MemoryPreferences::Impl {
  store_detail::Values values;
  int save_calls = 0;
  int commits = 0;
};

MemoryPreferences::MemoryPreferences() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
MemoryPreferences::~MemoryPreferences() = default;

std::int32_t MemoryPreferences::get_int(std::string_view key, std::int32_t fallback) const {
  return impl_->values.get_int(key, fallback);
}
std::string MemoryPreferences::get_string(std::string_view key, std::string_view fallback) const {
  return impl_->values.get_string(key, fallback);
}
bool MemoryPreferences::has_key(std::string_view key) const {
  return impl_->values.has_key(key);
}
void MemoryPreferences::set_int(std::string_view key, std::int32_t value) {
  impl_->values.ints.set(key, value);
}
void MemoryPreferences::set_string(std::string_view key, std::string_view value) {
  impl_->values.strings.set(key, value);
}

// On a new store, set_int("a", 1) followed by two save() calls gives save_calls 2 and commits 1.
void MemoryPreferences::save() {
  ++impl_->save_calls;
  if (!impl_->values.dirty()) return;
  ++impl_->commits;
  // Without this the next save would count the same changes as another commit.
  impl_->values.mark_clean();
}

std::map<std::string, std::int32_t> MemoryPreferences::all_ints() const {
  return impl_->values.ints.all();
}
std::map<std::string, std::string> MemoryPreferences::all_strings() const {
  return impl_->values.strings.all();
}
bool MemoryPreferences::has_unsaved_changes() const {
  return impl_->values.dirty();
}
int MemoryPreferences::save_calls() const {
  return impl_->save_calls;
}
int MemoryPreferences::commits() const {
  return impl_->commits;
}

}  // namespace velmaro
