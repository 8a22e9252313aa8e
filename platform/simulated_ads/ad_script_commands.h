// The script's controls of the simulated ad networks: what each ad unit and video placement
// does, and how the ad on screen ends. Every backend that shows the simulated ads offers them.
#pragma once

namespace velmaro {

class ScriptRunner;
namespace simulated_ads {
class SimulatedAds;
}

void add_ad_script_commands(ScriptRunner& script, simulated_ads::SimulatedAds& ads);

}  // namespace velmaro
