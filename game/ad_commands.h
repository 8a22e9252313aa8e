// The headless script's ad controls (what each ad unit and video placement does, how the ad
// on screen ends) and the wallet's dump section, which shows what the ad flow paid.
#pragma once

namespace velmaro {

class Game;

void add_ad_commands(Game& game);

}  // namespace velmaro
