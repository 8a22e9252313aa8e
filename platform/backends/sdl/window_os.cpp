/*
 * Forwards each request to the recorder and adds the desktop's own effect to a few of them. A
 * share is recognised from the order of the bridge calls: reading EXTRA_TEXT gives the key,
 * putExtra with that key gives the text, and startActivity copies the text to the clipboard.
 */
#include "platform/backends/sdl/window_os.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace velmaro {

WindowOs::WindowOs(RecordedOs& record, std::function<void(std::string)> notify, bool open_links)
    : record_(record),
      bridge_(record.android()),
      notify_(std::move(notify)),
      open_links_(open_links) {}

void WindowOs::open_url(const std::string& url) {
  // Recorded before the browser is tried, so the record is the same whether links are opened, fail
  // to open or are switched off.
  record_.open_url(url);
  if (open_links_ && SDL_OpenURL(url.c_str()) != 0)
    log_error("cannot open " + url + ": " + SDL_GetError());
}

AndroidClass WindowOs::find_class(const std::string& name) {
  return bridge_.find_class(name);
}

AndroidObject WindowOs::create_object(const std::string& class_name,
                                      const AndroidArguments& arguments) {
  return bridge_.create_object(class_name, arguments);
}

std::string WindowOs::static_string(const AndroidClass& type, const std::string& field) {
  std::string value = bridge_.static_string(type, field);
  if (field == "EXTRA_TEXT") extra_text_key_ = value;
  return value;
}

AndroidObject WindowOs::static_object(const AndroidClass& type, const std::string& field) {
  return bridge_.static_object(type, field);
}

void WindowOs::call(const AndroidObject& target, const std::string& method,
                    const AndroidArguments& arguments) {
  bridge_.call(target, method, arguments);
  // Null for an argument that is absent or not a string, so calls of another shape are passed
  // over.
  const auto text_at = [&](std::size_t i) -> const std::string* {
    return i < arguments.size() ? std::get_if<std::string>(&arguments[i]) : nullptr;
  };
  if (method == "putExtra" && !extra_text_key_.empty() && text_at(0) &&
      *text_at(0) == extra_text_key_ && text_at(1)) {
    shared_text_ = *text_at(1);
  } else if (method == "startActivity" && !shared_text_.empty()) {
    if (SDL_SetClipboardText(shared_text_.c_str()) == 0)
      notify_("Link copied to the clipboard");
    else
      log_error(std::string("cannot copy the link to the clipboard: ") + SDL_GetError());
    // Cleared even if the copy failed, so a later startActivity that carries no text does not copy
    // this one again.
    shared_text_.clear();
  }
}

AndroidObject WindowOs::call_object(const AndroidObject& target, const std::string& method,
                                    const AndroidArguments& arguments) {
  return bridge_.call_object(target, method, arguments);
}

}  // namespace velmaro
