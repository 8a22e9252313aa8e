/*
 * Composes a sign's words once, as it starts, then moves it along its local Y each frame if it
 * rises and has its object removed after its lifetime. A title, price or prefix changed after the
 * start does not reach the text.
 */
#include "platform/packages/sign.h"

#include <nlohmann/json.hpp>

#include "platform/engine/world.h"
#include "platform/services/number_format.h"
#include "platform/services/services.h"

namespace velmaro {

void Sign::on_start() {
  text_ = title;
  // Title "Van", prefix "$" and price 1500 give "Van\n$1500" when there is no number format
  // service.
  if (price != 0) {
    const std::string amount = services().number_format_service
                                   ? services().number_format().format_integer(price, "#,##0")
                                   : std::to_string(price);
    if (!text_.empty()) text_ += '\n';
    text_ += prefix + amount;
  }
  if (lifetime > 0.0f) destroy(object(), lifetime);
}

void Sign::on_frame() {
  if (rise != 0.0f) object().move_local({0.0f, rise * time().frame_step(), 0.0f});
}

nlohmann::json Sign::dump_state() const {
  return {{"text", text_}};
}

void Sign::describe(TypeBuilder<Sign>& type) {
  type.field("title", &Sign::title)
      .field("price", &Sign::price)
      .field("prefix", &Sign::prefix)
      .field("height", &Sign::height)
      .field("range", &Sign::range)
      .field("two_sided", &Sign::two_sided)
      .field("rise", &Sign::rise)
      .field("lifetime", &Sign::lifetime);
}

}  // namespace velmaro
