// The dump: the world's state as one JSON value.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velmaro {

class World;

// "scenes" (active scene names in load order), "loading" (background scene work under way)
// and "objects" (each live object with name, scene, active, position, rotation as Euler
// angles (pitch, yaw, roll) in degrees, text for a UI text,
// and the state of every component that reports one).
nlohmann::json dump_world(World& world);

// Numbers that hold a single-precision value print in the shortest form that reads back to
// that value (0.1f as 0.1, not 0.10000000149011612).
void shorten_floats(nlohmann::json& value);

// The dump as one line of JSON. Stored strings may hold any bytes: what is not UTF-8 prints
// as U+FFFD instead of failing the whole dump.
std::string dump_line(const nlohmann::json& dump);

}  // namespace velmaro
