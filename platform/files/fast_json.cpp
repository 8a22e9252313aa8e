#include "platform/files/fast_json.h"

#include <cstdint>
#include <string>

#include <simdjson.h>

#include "platform/files/json_document.h"

namespace velmaro {
namespace {

using nlohmann::json;
namespace dom = simdjson::dom;

// Copies `element` into `out`; false when the document is nested deeper than the limit, so
// that the precise reader reports it.
bool copy(dom::element element, json& out, int depth) {
  switch (element.type()) {
    case dom::element_type::OBJECT: {
      if (++depth > kMaxJsonDepth) return false;
      out = json::object();
      auto& members = out.get_ref<json::object_t&>();
      for (dom::key_value_pair member : dom::object(element)) {
        // A repeated key keeps its last value, as the precise reader does.
        json& value = members[std::string(member.key)];
        if (!copy(member.value, value, depth)) return false;
      }
      return true;
    }
    case dom::element_type::ARRAY: {
      if (++depth > kMaxJsonDepth) return false;
      const dom::array items(element);
      out = json::array();
      auto& values = out.get_ref<json::array_t&>();
      values.reserve(items.size());
      for (dom::element item : items)
        if (!copy(item, values.emplace_back(), depth)) return false;
      return true;
    }
    case dom::element_type::STRING:
      out = std::string(std::string_view(element));
      return true;
    case dom::element_type::INT64: {
      // The precise reader keeps integers written without a sign as unsigned.
      const std::int64_t n = std::int64_t(element);
      if (n >= 0)
        out = static_cast<std::uint64_t>(n);
      else
        out = n;
      return true;
    }
    case dom::element_type::UINT64:
      out = std::uint64_t(element);
      return true;
    case dom::element_type::DOUBLE:
      out = double(element);
      return true;
    case dom::element_type::BOOL:
      out = bool(element);
      return true;
    case dom::element_type::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return false;
}

// "-0" is a signed integer to the precise reader and "0" an unsigned one; the index keeps
// the same 0 for both. Such text (or a string that merely contains it) goes to the precise
// reader.
bool has_negative_zero(std::string_view text) {
  for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
    const char next = at + 2 < text.size() ? text[at + 2] : ' ';
    if (next != '.' && next != 'e' && next != 'E') return true;
  }
  return false;
}

}  // namespace

std::optional<json> parse_json_fast(std::string_view text) {
  // One parser a thread: it keeps its buffers for the next document, and scenes are also
  // read on loading threads.
  if (has_negative_zero(text)) return std::nullopt;
  thread_local dom::parser parser;
  dom::element root;
  // Integers beyond 64 bits, numbers beyond a double and a leading byte order mark are
  // refused here; the precise reader decides about them.
  if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
  json document;
  if (!copy(root, document, 0)) return std::nullopt;
  return document;
}

}  // namespace velmaro
