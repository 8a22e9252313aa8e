// The OS on the desktop: links open in the system browser, Quit closes the window, and the
// Android share intent, which has no desktop counterpart, copies its text to the clipboard
// and shows a short notice. Every request is still recorded as the headless backend records it.
#pragma once

#include <functional>
#include <string>

#include "platform/backends/shared/recorded_services.h"
#include "platform/services/os.h"

namespace velmaro {

class WindowOs final : public Os, private AndroidBridge {
 public:
  // `notify` shows a short message on screen.
  WindowOs(RecordedOs& record, std::function<void(std::string)> notify, bool open_links);

  void open_url(const std::string& url) override;
  void quit() override { record_.quit(); }
  bool runs_in_editor() const override { return record_.runs_in_editor(); }
  std::filesystem::path data_directory() const override { return record_.data_directory(); }
  AndroidBridge& android() override { return *this; }

 private:
  AndroidClass find_class(const std::string& name) override;
  AndroidObject create_object(const std::string& class_name,
                              const AndroidArguments& arguments) override;
  std::string static_string(const AndroidClass& type, const std::string& field) override;
  AndroidObject static_object(const AndroidClass& type, const std::string& field) override;
  void call(const AndroidObject& target, const std::string& method,
            const AndroidArguments& arguments) override;
  AndroidObject call_object(const AndroidObject& target, const std::string& method,
                            const AndroidArguments& arguments) override;

  RecordedOs& record_;
  AndroidBridge& bridge_;
  std::function<void(std::string)> notify_;
  bool open_links_;
  std::string extra_text_key_;  // the intent's EXTRA_TEXT key, once read
  std::string shared_text_;     // the text the intent being built carries
};

}  // namespace velmaro
