// The money bundles `money` and `money1` to `money29`: one class per slot of the wallet's
// collected flags. The "Target" body entering the trigger volume collects the bundle (1000
// to the balance, the slot marked, gone 0.1 s later); while it stays inside, the bundle rises
// along its own up axis. A bundle whose slot is already marked pays nothing and removes itself.
// A bundle with a `burst` clones it where the bundle is as it pays (the coins and the amount
// that rise from it).
#pragma once

#include "economy/money.h"
#include "economy/money_save.h"
#include "platform/engine/contact.h"
#include "platform/engine/world.h"

namespace velmaro {

inline constexpr const char* kPlayerBodyTag = "Target";

template <int Slot>
class MoneyPickup : public Component {
  static_assert(Slot >= 0 && Slot < wallet_keys::kSlots);

 public:
  Ref<UiText> Text;   // set in the editor; nothing reads it
  Ref<Object> obj;    // the wallet object
  Ref<Object> burst;  // optional

  MoneyPickup() = default;
  // A copy is a new bundle that has paid nothing yet.
  MoneyPickup(const MoneyPickup& other)
      : Component(other), Text(other.Text), obj(other.obj), burst(other.burst) {}

  void on_trigger_enter(const TriggerContact& contact) override {
    if (!contact.other.compare_tag(kPlayerBodyTag) || paid_) return;
    // A bundle collected before (its slot read from the store) lingers for its vanishing
    // delay and pays nothing in it.
    if (const MoneySave* wallet = obj->find<MoneySave>(); wallet && wallet->sum.at(Slot) == 1)
      return;
    obj->get<AudioSource>().play();
    obj->get<MoneySave>().sum.at(Slot) = 1;
    MoneySave& wallet = obj->get<MoneySave>();
    wallet.pox = credited(wallet.pox, wallet_keys::kReward);
    // A second "Target" collider entering before the bundle is gone pays nothing more.
    paid_ = true;
    if (const Object* shown = burst.get_or_null())
      world().clone(*shown, object().position(), quat(1.0f, 0.0f, 0.0f, 0.0f));
    destroy(object(), kVanishSeconds);
  }

  void on_trigger_stay(const TriggerContact& contact) override {
    if (contact.other.compare_tag(kPlayerBodyTag))
      object().move_local({0.0f, speed * time().step(), 0.0f});
  }

  void on_frame() override {
    if (obj->get<MoneySave>().sum.at(Slot) == 1) destroy(object(), kVanishSeconds);
  }

  static void describe(TypeBuilder<MoneyPickup>& type) {
    type.field("Text", &MoneyPickup::Text)
        .field("obj", &MoneyPickup::obj)
        .field("burst", &MoneyPickup::burst);
  }

 private:
  static constexpr float kVanishSeconds = 0.1f;
  float speed = 13.0f;  // rise in world units per game second
  bool paid_ = false;
};

}  // namespace velmaro
