// The sale points `buyMoto`, `buyRetro1` and `buyRetro2`: one class per vehicle, differing in
// price, owned flag and how the purchase ad is asked for. The on-foot character ("Player")
// in the trigger volume shows the buy button; `Buy` refuses with a one-second panel when the
// balance is below the price, else asks for an ad, takes the price, marks the vehicle owned
// and removes the sale point. A sale point whose vehicle is owned removes itself.
#pragma once

#include <cstdint>

#include "ads/ad.h"
#include "economy/money_save.h"
#include "platform/engine/contact.h"
#include "platform/engine/world.h"
#include "platform/services/services.h"
#include "platform/services/video_ads.h"

namespace velmaro {

inline constexpr const char* kOnFootTag = "Player";

enum class PurchaseAd {
  video_default_placement,  // the video-ad service's default placement, asked directly
  broker_video_only,        // the broker's ShowVideoOnly
};

template <std::int32_t Price, std::int32_t MoneySave::*Owned, PurchaseAd Advert>
class VehicleShop : public Component {
 public:
  Ref<Object> BuyButton;
  Ref<Object> obj;    // the wallet object
  Ref<Object> panel;  // shown for a second when the balance is below the price
  Ref<Object> Audio;  // plays the purchase sound

  void Buy() {
    MoneySave& wallet = obj->get<MoneySave>();
    if (wallet.pox <= Price - 1) {
      panel->set_active(true);
      start_routine(pan());
      return;
    }
    // Best effort: the purchase neither waits for the ad nor needs one to be shown.
    if constexpr (Advert == PurchaseAd::broker_video_only) {
      Ad::ad->ShowVideoOnly();
    } else {
      VideoAds& video = services().video_ads();
      if (video.is_ready()) video.show();
    }
    wallet.pox -= Price;
    wallet.*Owned = 1;
    BuyButton->set_active(false);
    Audio->get<AudioSource>().play();
    destroy(object());
  }

  void on_start() override {
    BuyButton->set_active(false);
    panel->set_active(false);
  }

  void on_trigger_enter(const TriggerContact& contact) override {
    if (contact.other.compare_tag(kOnFootTag)) BuyButton->set_active(true);
  }

  void on_trigger_leave(const TriggerContact& contact) override {
    if (contact.other.compare_tag(kOnFootTag)) BuyButton->set_active(false);
  }

  void on_frame() override {
    if (obj->get<MoneySave>().*Owned == 1) destroy(object());
  }

  static void describe(TypeBuilder<VehicleShop>& type) {
    type.field("BuyButton", &VehicleShop::BuyButton)
        .field("obj", &VehicleShop::obj)
        .field("panel", &VehicleShop::panel)
        .field("Audio", &VehicleShop::Audio)
        .operation("Buy", &VehicleShop::Buy);
  }

 private:
  Routine pan() {
    co_await wait_seconds(1.0f);
    panel->set_active(false);
  }
};

using buyMoto = VehicleShop<5000, &MoneySave::ind1, PurchaseAd::video_default_placement>;
using buyRetro1 = VehicleShop<22000, &MoneySave::ind2, PurchaseAd::broker_video_only>;
using buyRetro2 = VehicleShop<15000, &MoneySave::ind3, PurchaseAd::video_default_placement>;

}  // namespace velmaro
