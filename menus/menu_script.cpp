/*
 * Turns menu presses into calls on the ad broker, the scene loader and the OS service. The store
 * buttons get an address from the store-link functions and pass it straight on, so a bad setting
 * throws before the OS is asked to open it. Sharing runs as a routine instead: ShareTo starts it,
 * it waits for the end of the frame, and SendShareIntent then builds the intent through the
 * Android bridge.
 */
#include "menus/menu_script.h"

#include "ads/ad.h"
#include "menus/menu_scenes.h"
#include "menus/store_links.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/services/os.h"

namespace velmaro {
namespace {

constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kShareSubject = "Velmaro";  // the game's title
constexpr const char* kShareType = "text/plain";

}  // namespace

void MenuScript::Play() {
  Ad::ad->ShowInterstitialFirst();
  world().scenes().load(kFirstPlayScene);
}

// The number counts from 1. One outside 1 to 7 makes other_game_page throw, and open_url is then
// not reached.
void MenuScript::OpenOtherGame(int number) {
  services().os().open_url(other_game_page(services().settings(), number));
}

void MenuScript::MoreGames() {
  services().os().open_url(developer_page(services().settings()));
}

void MenuScript::Rate() {
  services().os().open_url(this_game_page(services().settings()));
}

void MenuScript::PP() {
  services().os().open_url(privacy_page(services().settings()));
}

void MenuScript::ShareTo() {
  start_routine(ShareScreenshot());
}

void MenuScript::Exit() {
  services().os().quit();
}

Routine MenuScript::ShareScreenshot() {
  isProcessing = true;
  co_await end_of_frame();
  // Inside the editor the routine still waits and still raises and lowers its flag; it just sends
  // nothing.
  if (!services().os().runs_in_editor()) SendShareIntent();
  isProcessing = false;
}

// The intent goes straight to the activity, with no chooser around it; Android then lets the
// user pick the app to share with.
void MenuScript::SendShareIntent() {
  // Read first, so that a bad config sends nothing half-made.
  const std::string address = this_game_page(services().settings());
  AndroidBridge& android = services().os().android();
  // The class is needed besides the object because ACTION_SEND, EXTRA_TEXT and EXTRA_SUBJECT are
  // names of static fields. The intent takes the strings those fields hold, so each is read from
  // the class first.
  const AndroidClass intentClass = android.find_class(kIntentClass);
  const AndroidObject intent = android.create_object(kIntentClass, {});
  android.call(intent, "setAction", {android.static_string(intentClass, "ACTION_SEND")});
  android.call(intent, "putExtra", {android.static_string(intentClass, "EXTRA_TEXT"), address});
  android.call(intent, "putExtra",
               {android.static_string(intentClass, "EXTRA_SUBJECT"), kShareSubject});
  android.call(intent, "setType", {kShareType});
  // startActivity is a method of a running activity, so the current one is fetched from the player
  // class's static field.
  const AndroidClass player = android.find_class(kAndroidPlayerClass);
  const AndroidObject activity = android.static_object(player, "currentActivity");
  android.call(activity, "startActivity", {intent});
}

void MenuScript::describe(TypeBuilder<MenuScript>& type) {
  // These strings are the names the operations are registered under. They are separate from the
  // C++ names, so renaming a method does not rename its operation.
  type.operation("Play", &MenuScript::Play)
      .operation("OpenSiblingGame1", &MenuScript::OpenSiblingGame1)
      .operation("OpenSiblingGame2", &MenuScript::OpenSiblingGame2)
      .operation("OpenSiblingGame3", &MenuScript::OpenSiblingGame3)
      .operation("OpenSiblingGame4", &MenuScript::OpenSiblingGame4)
      .operation("OpenSiblingGame5", &MenuScript::OpenSiblingGame5)
      .operation("OpenSiblingGame6", &MenuScript::OpenSiblingGame6)
      .operation("OpenSiblingGame7", &MenuScript::OpenSiblingGame7)
      .operation("MoreGames", &MenuScript::MoreGames)
      .operation("Rate", &MenuScript::Rate)
      .operation("PP", &MenuScript::PP)
      .operation("ShareTo", &MenuScript::ShareTo)
      .operation("Exit", &MenuScript::Exit);
}

void ApplicationManager::Quit() {
  services().os().quit();
}

}  // namespace velmaro
