// The main menu's buttons: play, the store pages of the maker's other games and of this one,
// the developer and privacy pages, sharing this game's store page, and quitting. Each
// operation runs only when its button is pressed; the component has no work of its own.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class MenuScript : public Component {
 public:
  // Asks the ad broker for an interstitial, then replaces the menu with the first play scene
  // without waiting for the ad.
  void Play();
  void OpenSiblingGame1() { OpenOtherGame(1); }
  void OpenSiblingGame2() { OpenOtherGame(2); }
  void OpenSiblingGame3() { OpenOtherGame(3); }
  void OpenSiblingGame4() { OpenOtherGame(4); }
  void OpenSiblingGame5() { OpenOtherGame(5); }
  void OpenSiblingGame6() { OpenOtherGame(6); }
  void OpenSiblingGame7() { OpenOtherGame(7); }
  void MoreGames();  // the maker's developer page
  void Rate();       // this game's store page
  void PP();         // the privacy page
  void ShareTo();    // starts ShareScreenshot
  void Exit();

  // Made, not run: at the end of the frame it hands Android a plain-text send intent that
  // carries this game's store page, unless the game runs inside the editor.
  Routine ShareScreenshot();

  bool is_processing() const { return isProcessing; }
  nlohmann::json dump_state() const override { return {{"isProcessing", isProcessing}}; }
  static void describe(TypeBuilder<MenuScript>& type);

 private:
  void OpenOtherGame(int number);
  void SendShareIntent();

  // From the press of the share button until the routine has handed the intent over; stays
  // set when the Android side refuses a step.
  bool isProcessing = false;
};

// Quits the application; for a quit button in any scene.
class ApplicationManager : public Component {
 public:
  void Quit();
  static void describe(TypeBuilder<ApplicationManager>& type) {
    type.operation("Quit", &ApplicationManager::Quit);
  }
};

}  // namespace velmaro
