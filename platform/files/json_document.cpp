/*
 * Turns JSON text into a document in two tiers. Text without a NUL byte goes first to the fast
 * reader; when that gives nothing, the same text is parsed again from its start by the precise
 * reader, which drives the library's SAX parser through a builder that counts depth and remembers
 * why it stopped. The file readers fetch the bytes under a size limit and hand them on, so syntax,
 * depth and range errors are worded in one place.
 */
#include "platform/files/json_document.h"

#include <cmath>

#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/fast_json.h"

namespace velmaro {
namespace {

using nlohmann::json;

// Builds the document as the library's own DOM builder does, but stops at the depth limit
// and keeps where and why parsing failed instead of throwing from inside the parser.
class BoundedBuilder {
 public:
  // The builder writes into `root` by reference, so `root` must outlive it. The false turns off
  // the library builder's own throwing.
  explicit BoundedBuilder(json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(json::string_t& value) { return dom_.string(value); }
  bool binary(json::binary_t& value) { return dom_.binary(value); }
  bool key(json::string_t& value) { return dom_.key(value); }
  bool start_object(std::size_t size) { return deeper() && dom_.start_object(size); }
  bool end_object() { return shallower() && dom_.end_object(); }
  bool start_array(std::size_t size) { return deeper() && dom_.start_array(size); }
  bool end_array() { return shallower() && dom_.end_array(); }
  // The library reports a number too large for a double through this same callback, as error 406,
  // so the id is what separates it from a syntax error. Returning false ends the parse.
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    error_position_ = position;
    error_token_ = token;
    number_overflow_ = error.id == 406;
    return false;
  }

  bool too_deep() const { return too_deep_; }
  bool number_overflow() const { return number_overflow_; }
  std::size_t error_position() const { return error_position_; }
  const std::string& error_token() const { return error_token_; }

 private:
  // Counts first and compares after: the 64th open bracket gives 64 > 64 and passes, the 65th
  // gives 65 and fails. The false stops the parser at once, without a call to parse_error.
  bool deeper() {
    too_deep_ = ++depth_ > kMaxJsonDepth;
    return !too_deep_;
  }
  // Returns true so that the && in its callers goes on to the library's builder.
  bool shallower() {
    --depth_;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  bool too_deep_ = false;
  bool number_overflow_ = false;
  std::size_t error_position_ = 0;
  std::string error_token_;
};

std::string line_and_column(std::string_view text, std::size_t position) {
  // The parser counts the byte it stopped on; point at it, not past it.
  const std::size_t at = std::min(position == 0 ? 0 : position - 1, text.size());
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - line_start + 1);
}

}  // namespace

json parse_json(std::string_view text, std::string_view source) {
  // Text with a NUL skips the fast reader, so that the error naming the NUL can be raised.
  if (text.find('\0') == std::string_view::npos)
    if (auto document = parse_json_fast(text)) return std::move(*document);
  return parse_json_precise(text, source);
}

json parse_json_precise(std::string_view text, std::string_view source) {
  const std::string from = source.empty() ? std::string() : std::string(source) + ": ";
  // The library's reader takes a NUL byte for the end of the text and would accept anything
  // after it. No JSON text holds a raw NUL: the text before one is read for an earlier error,
  // and the NUL is the error otherwise.
  const std::size_t nul = std::min(text.find('\0'), text.size());
  json root;
  BoundedBuilder builder(root);
  const bool parsed = json::sax_parse(text.begin(), text.begin() + nul, &builder);
  // A parse that fails only by running into the shortened end is put down to the NUL. For "[1" and
  // then a NUL, `nul` is 2 and the parser stops at byte 3, so the NUL is reported and not an
  // unclosed array.
  const bool failed_before_nul = !parsed && (builder.too_deep() || builder.error_position() < nul);
  if (nul < text.size() && !failed_before_nul)
    throw JsonError(from + "a NUL byte at byte " + std::to_string(nul + 1) + " (" +
                    line_and_column(text, nul + 1) + "), which JSON text cannot hold");
  if (parsed) return root;
  // Tested before the position is used: a stop at the depth limit never reaches parse_error, so
  // there is no position or token to show.
  if (builder.too_deep())
    throw JsonError(from + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  const std::string where = "at byte " + std::to_string(builder.error_position()) + " (" +
                            line_and_column(text, builder.error_position()) + ")";
  if (builder.number_overflow())
    throw JsonError(from + "the number " + quoted_excerpt(builder.error_token()) + " " + where +
                    " is beyond the range of a double");
  throw JsonError(from + "malformed JSON " + where);
}

json read_json_file(const std::filesystem::path& path, std::size_t max_bytes,
                    std::string_view shown) {
  return parse_json(read_bounded_file(path, max_bytes, shown), shown);
}

std::optional<json> read_optional_json_file(const std::filesystem::path& path,
                                            std::size_t max_bytes) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link to a missing target still counts as
  // present. A lookup that fails for another reason is not `not_found` either and goes on to the
  // read.
  if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found)
    return std::nullopt;
  return read_json_file(path, max_bytes, path.string());
}

std::optional<float> json_float(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const double n = value.get<double>();
  // The range is tested on the double because converting one beyond a float's range is undefined.
  // Within the range the cast only rounds to a nearby float.
  if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(n);
}

}  // namespace velmaro
