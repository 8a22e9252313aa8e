/*
 * Reads the "cues" JSON into a CueTuning and throws audio::AudioConfigError at the first value
 * that is missing, of the wrong type or out of range. A Reader pairs a JSON node with the path
 * that led to it: object() steps down a level, and the other readers fetch a checked value by key.
 * read_cue_tuning goes through vehicles, strides and places in that order. Each key it asks for is
 * required, so the defaults in the structs never stand in for an absent one; keys it does not ask
 * for are ignored.
 */
#include "sound/cue_tuning.h"

#include "platform/audio/audio_config.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

// Holds node and file by reference, so the JSON document and the file name must outlive each
// Reader made from them. where is empty at the top and otherwise ends in a slash, so that a key
// can be appended directly: "strides/walk/" and "beats" are reported as "cues/strides/walk/beats".
struct Reader {
  const nlohmann::json& node;
  const std::string& file;
  std::string where;

  [[noreturn]] void fail(std::string_view key, const std::string& what) const {
    throw audio::AudioConfigError(file + ": cues/" + where + std::string(key) + ": " + what);
  }
  // Testing first turns an absent key, or a node that is no object, into an error with file and
  // path instead of the JSON library's own exception.
  const nlohmann::json& at(const char* key) const {
    if (!node.is_object() || !node.contains(key)) fail(key, "missing");
    return node.at(key);
  }
  Reader object(const char* key) const {
    if (!at(key).is_object()) fail(key, "expected an object");
    return {at(key), file, where + key + "/"};
  }
  // Both bounds are inclusive: a loudness of exactly 0 or 1 is accepted.
  float number(const char* key, float low, float high) const {
    const auto value = json_float(at(key));
    if (!value || *value < low || *value > high)
      fail(key, "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
    return *value;
  }
  std::string text(const char* key) const {
    if (!at(key).is_string()) fail(key, "expected a name");
    return at(key).get<std::string>();
  }
  std::vector<std::string> names(const char* key) const {
    std::vector<std::string> out;
    if (!at(key).is_array()) fail(key, "expected a list of names");
    for (const auto& v : at(key)) {
      if (!v.is_string()) fail(key, "expected a list of names");
      out.push_back(v.get<std::string>());
    }
    return out;
  }
  // A bad value is reported through entries, not this Reader, so the message carries both the
  // table's key and the entry's name. An empty object is accepted and gives an empty map.
  std::map<std::string, std::string, std::less<>> table(const char* key) const {
    std::map<std::string, std::string, std::less<>> out;
    const Reader entries = object(key);
    for (const auto& [name, value] : entries.node.items()) {
      if (!value.is_string()) entries.fail(name, "expected a sound's name");
      out.emplace(name, value.get<std::string>());
    }
    return out;
  }
  GaitBeats gait(const char* key) const {
    const Reader g = object(key);
    GaitBeats out;
    out.strides_per_second = g.number("strides_per_second", 0.05f, 10);
    out.loudness = g.number("loudness", 0, 1);
    if (!g.at("beats").is_array() || g.at("beats").empty())
      g.fail("beats", "expected a list of fractions of a stride");
    for (const auto& b : g.at("beats")) {
      const auto f = json_float(b);
      // 1 is excluded because the end of a stride is the start of the next, which 0 already stands
      // for.
      if (!f || *f < 0 || *f >= 1) g.fail("beats", "expected fractions from 0 to below 1");
      out.beats.push_back(*f);
    }
    return out;
  }
};

}  // namespace

CueTuning read_cue_tuning(const nlohmann::json& cues, const std::string& file) {
  const Reader top{cues, file, ""};
  CueTuning out;

  const Reader v = top.object("vehicles");
  VehicleCueTuning& vehicles = out.vehicles;
  vehicles.engines = v.table("engines");
  vehicles.idle_pitch = v.number("idle_pitch", 0.25f, 4);
  vehicles.pitch_per_speed = v.number("pitch_per_speed", 0, 1);
  vehicles.throttle_pitch = v.number("throttle_pitch", 0, 2);
  vehicles.max_pitch = v.number("max_pitch", 0.25f, 4);
  vehicles.idle_loudness = v.number("idle_loudness", 0, 1);
  vehicles.loudness_per_speed = v.number("loudness_per_speed", 0, 1);
  vehicles.throttle_loudness = v.number("throttle_loudness", 0, 1);
  vehicles.squeal_min_speed = v.number("squeal_min_speed", 0, 1000);
  vehicles.squeal_slip = v.number("squeal_slip", 0.01f, 1000);
  vehicles.thump_min_speed = v.number("thump_min_speed", 0, 1000);
  vehicles.thump_full_speed = v.number("thump_full_speed", 0.01f, 1000);
  vehicles.scrape_min_speed = v.number("scrape_min_speed", 0, 1000);
  // VehicleCueTuning starts with layers 0, 10 and 13, and the loop below appends. Without the
  // clear, a configured [5] would become 0, 10, 13, 5. An empty list is accepted and leaves no
  // layers.
  vehicles.scrape_layers.clear();
  if (!v.at("scrape_layers").is_array()) v.fail("scrape_layers", "expected a list of layers");
  for (const auto& layer : v.at("scrape_layers")) {
    const auto n = json_integer<int>(layer, 0, 31);
    if (!n) v.fail("scrape_layers", "expected layers from 0 to 31");
    vehicles.scrape_layers.push_back(*n);
  }

  const Reader s = top.object("strides");
  StrideCueTuning& strides = out.strides;
  strides.surfaces = s.table("surfaces");
  // These three surfaces must be present; further names in the table are kept as well.
  for (const char* surface : {"street", "grass", "floor"})
    if (!strides.surfaces.contains(surface)) s.fail("surfaces", std::string("has no ") + surface);
  strides.grass_materials = s.names("grass_materials");
  strides.floor_scenes = s.names("floor_scenes");
  strides.walk = s.gait("walk");
  strides.run = s.gait("run");
  const Reader horse = s.object("horse");
  const char* gaits[] = {"walk", "trot", "canter", "gallop"};
  // The order of the names sets the keys: walk is stored under 1, trot 2, canter 3 and gallop 4.
  // Key 0 gets no entry.
  for (int g = 0; g < 4; ++g) strides.horse_gaits[g + 1] = horse.gait(gaits[g]);
  strides.land_min_speed = s.number("land_min_speed", 0, 1000);
  strides.land_full_speed = s.number("land_full_speed", 0.01f, 1000);

  const Reader p = top.object("places");
  PlaceCueTuning& places = out.places;
  places.door_scenes = p.names("door_scenes");
  places.menu_scenes = p.names("menu_scenes");
  if (!p.at("ambient").is_array()) p.fail("ambient", "expected a list of {object, sound}");
  for (const auto& entry : p.at("ambient")) {
    // A list element has no key for object() to step into, so the path is written out by hand. It
    // holds no index: the message is the same whichever entry is at fault.
    const Reader a{entry, file, "places/ambient/"};
    places.ambient.push_back({a.text("object"), a.text("sound")});
  }
  places.hum_scenes = p.names("hum_scenes");
  const auto& centre = p.at("hum_centre");
  // The size is checked before the loop because indexing a const JSON array past its end is
  // undefined.
  if (!centre.is_array() || centre.size() != 3) p.fail("hum_centre", "expected 3 numbers");
  for (int i = 0; i < 3; ++i) {
    const auto f = json_float(centre[i]);
    if (!f) p.fail("hum_centre", "expected 3 numbers");
    places.hum_centre[i] = *f;
  }
  places.hum_radius = p.number("hum_radius", 1, 100000);
  places.belt_run_pitch = p.number("belt_run_pitch", 0.25f, 4);
  places.belt_walk_pitch = p.number("belt_walk_pitch", 0.25f, 4);
  return out;
}

}  // namespace velmaro
