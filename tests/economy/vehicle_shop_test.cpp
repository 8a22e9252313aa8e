/*
 * Checks that a shop sells its vehicle at the set price, refuses a buyer who is short, and shows
 * its button only for the character on foot. The table kShops runs the same checks over the shop
 * types, each with its own price, ownership flag and store key. The store has to be filled before
 * the wallet is added, because the wallet reads it when it starts. A test then calls Buy by name
 * and looks at the wallet, the panel, the sound and the screen.
 */
#include <functional>

#include <gtest/gtest.h>

#include "economy/vehicle_shop.h"
#include "tests/economy/economy_world.h"

namespace velmaro::testing {
namespace {

// A shop with its button, refusal panel and purchase sound, beside a wallet and a broker
// whose default video placement is ready.
struct ShopWorld : EconomyWorld {
  // Returns the common base so that differing shop types fit the one function signature in
  // ShopCase. The wallet has to be added first, because shop.obj takes wallet_object as it stands
  // at this moment.
  template <class Shop>
  Component& add_shop() {
    shop_object = &object("Shop");
    button = &object("BuyButton");
    panel = &object("Panel");
    purchase_sound = &world.add<AudioSource>(object("PurchaseSound"));
    Shop& shop = world.add<Shop>(*shop_object);
    shop.BuyButton = button;
    shop.obj = wallet_object;
    shop.panel = panel;
    shop.Audio = &purchase_sound->object();
    return shop;
  }
  void buy() {
    // Takes the first component of the shop object, which is the shop because add_shop puts
    // nothing else there. Calling this before add_shop would follow a null shop_object.
    Component& shop = *shop_object->components().front();
    world.run_hook(shop, "button", [&] { world.call_operation(shop, "Buy"); });
  }

  Object* shop_object = nullptr;
  Object* button = nullptr;
  Object* panel = nullptr;
  AudioSource* purchase_sound = nullptr;
};

struct ShopCase {
  const char* name;
  int price;
  std::function<Component&(ShopWorld&)> add;
  // A pointer to member, so a test can read this shop's own flag from a wallet with wallet.*owned.
  std::int32_t MoneySave::*owned;
  const char* key;
};

const ShopCase kShops[] = {
    {"buyMoto", 5000, [](ShopWorld& w) -> Component& { return w.add_shop<buyMoto>(); },
     &MoneySave::ind1, "ind1"},
    {"buyRetro1", 22000, [](ShopWorld& w) -> Component& { return w.add_shop<buyRetro1>(); },
     &MoneySave::ind2, "ind2"},
    {"buyRetro2", 15000, [](ShopWorld& w) -> Component& { return w.add_shop<buyRetro2>(); },
     &MoneySave::ind3, "ind3"},
};

// The shop, ready to sell, with `balance` in the wallet.
void open_shop(ShopWorld& w, const ShopCase& shop, int balance) {
  // Stored before add_wallet, since the wallet takes its balance from here on start.
  w.prefs.set_int("Int", balance);
  w.add_wallet();
  w.add_broker();
  shop.add(w);
  w.seconds(3);
}

TEST(VehicleShop, AtItsPriceTheShopSellsWithAnAdAndLeaves) {
  for (const ShopCase& shop : kShops) {
    SCOPED_TRACE(shop.name);
    ShopWorld w;
    open_shop(w, shop, shop.price);
    // Switched on by hand, as no character enters the trigger here; otherwise the later check that
    // the sale hides the button would prove nothing.
    w.button->set_active(true);
    w.buy();
    EXPECT_EQ(w.on_screen(), "video_placement " + w.config.video.default_placement);
    MoneySave& wallet = w.wallet();
    EXPECT_EQ(wallet.pox, 0);
    // Compares the member pointers themselves, so for buyMoto ind1 must be 1 while ind2 and ind3
    // stay 0.
    for (auto flag : {&MoneySave::ind1, &MoneySave::ind2, &MoneySave::ind3})
      EXPECT_EQ(wallet.*flag, flag == shop.owned ? 1 : 0);
    EXPECT_FALSE(w.button->active());
    EXPECT_EQ(w.purchase_sound->plays(), 1);
    EXPECT_TRUE(w.shop_object->destroyed());
    // The wallet writes its fields to the store during a frame, so the keys are read after one.
    w.frames(1);
    EXPECT_EQ(w.prefs.get_int("Int"), 0);
    EXPECT_EQ(w.prefs.get_int(shop.key), 1);
  }
}

TEST(VehicleShop, OneBelowItsPriceTheShopRefusesWithThePanelForASecond) {
  for (const ShopCase& shop : kShops) {
    SCOPED_TRACE(shop.name);
    ShopWorld w;
    open_shop(w, shop, shop.price - 1);
    w.buy();
    EXPECT_TRUE(w.panel->active());
    EXPECT_EQ(w.on_screen(), "");
    EXPECT_EQ(w.wallet().pox, shop.price - 1);
    EXPECT_EQ(w.wallet().*shop.owned, 0);
    EXPECT_EQ(w.purchase_sound->plays(), 0);
    // The two waits bracket the panel's one second: still up at 0.95 s, gone at 1.05 s.
    w.seconds(0.95);
    EXPECT_TRUE(w.panel->active());
    w.seconds(0.1);
    EXPECT_FALSE(w.panel->active());
    EXPECT_FALSE(w.shop_object->destroyed());
  }
}

TEST(VehicleShop, TwoRefusalsHalfASecondApartHideThePanelASecondAfterTheFirst) {
  ShopWorld w;
  open_shop(w, kShops[0], 0);
  w.buy();
  w.seconds(0.5);
  w.buy();
  // Now 0.95 s after the first refusal. The panel goes by 1.05 s, although the second refusal is
  // then only 0.55 s old, so a repeat does not extend the time.
  w.seconds(0.45);
  EXPECT_TRUE(w.panel->active());
  w.seconds(0.1);
  EXPECT_FALSE(w.panel->active());
}

TEST(VehicleShop, APurchaseNeedsNoReadyAd) {
  for (const ShopCase& shop : kShops) {
    SCOPED_TRACE(shop.name);
    ShopWorld w;
    w.never_ready(w.config.video.default_placement);
    // One above the price leaves a remainder to check: for buyMoto 5001 - 5000 = 1.
    open_shop(w, shop, shop.price + 1);
    w.buy();
    EXPECT_EQ(w.on_screen(), "");
    EXPECT_EQ(w.wallet().pox, 1);
    EXPECT_EQ(w.wallet().*shop.owned, 1);
  }
}

TEST(VehicleShop, TheButtonFollowsTheOnFootCharacterOnly) {
  ShopWorld w;
  open_shop(w, kShops[1], 0);
  EXPECT_FALSE(w.button->active());
  EXPECT_FALSE(w.panel->active());
  Object& body = w.object("Body");
  body.set_tag("Target");
  Object& walker = w.object("Walker");
  walker.set_tag("Player");
  // The body carries another tag, so neither its entering nor its leaving may change the button,
  // which the walker alone switches.
  w.world.deliver_trigger(*w.shop_object, World::TriggerPhase::enter, body);
  EXPECT_FALSE(w.button->active());
  w.world.deliver_trigger(*w.shop_object, World::TriggerPhase::enter, walker);
  EXPECT_TRUE(w.button->active());
  w.world.deliver_trigger(*w.shop_object, World::TriggerPhase::leave, body);
  EXPECT_TRUE(w.button->active());
  w.world.deliver_trigger(*w.shop_object, World::TriggerPhase::leave, walker);
  EXPECT_FALSE(w.button->active());
}

TEST(VehicleShop, AnOwnedVehiclesShopLeavesOnItsFirstFrame) {
  for (const ShopCase& shop : kShops) {
    SCOPED_TRACE(shop.name);
    ShopWorld w;
    // Ownership is in the store before the wallet starts, so the shop can already find it on its
    // first frame.
    w.prefs.set_int(shop.key, 1);
    w.add_wallet();
    shop.add(w);
    w.frames(1);
    EXPECT_EQ(w.world.find_object("Shop"), nullptr);
  }
}

}  // namespace
}  // namespace velmaro::testing
