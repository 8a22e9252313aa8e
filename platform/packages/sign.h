// Words that stand in the world: a shop's vehicle and price, a building's name over its door,
// the amount rising from a collected bundle. The 2D layer draws `text()` centred on the
// object's origin as the main camera sees it, `height` world units tall, while the camera is
// within `range` and, unless the sign is two-sided, in front of its face (the object's +Z).
//
// A sign with a price reads "TITLE" over "PREFIX" and the price in the device's culture; one
// that rises moves up `rise` units a second, and one with a lifetime removes its object then.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class Sign : public Component {
 public:
  std::string title;
  std::int32_t price = 0;  // 0: the sign shows no price
  std::string prefix;      // before the price, as the "+" of an amount gained
  float height = 0.5f;     // world units of one line of text
  float range = 45.0f;     // world units from the camera beyond which it is not drawn
  bool two_sided = false;
  float rise = 0.0f;      // world units a game second
  float lifetime = 0.0f;  // game seconds; 0 keeps the sign

  // What the sign reads, lines split by '\n'; the price is formatted as the sign starts.
  const std::string& text() const { return text_; }

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Sign>& type);

 private:
  std::string text_;
};

}  // namespace velmaro
