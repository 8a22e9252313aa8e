// The scenes' geometry: what blocks is what is drawn (a mesh lies in a solid it collides with
// unless it is decorative, and a solid that draws is the size of its mesh, on a layer for solids);
// and the doors, zones, shops, bundles and the spots the player stands on are not buried in a
// solid, nor walled off from their doors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/packages/mesh_kind.h"
#include "platform/packages/renderer.h"
#include "platform/packages/vehicle.h"
#include "platform/physics/physics_config.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/vehicle_meshes.h"
#include "riding/animator_on.h"
#include "riding/fitness_station.h"
#include "save_travel/load_home_scene.h"
#include "save_travel/return_points.h"
#include "tests/scenes/scene_catalog.h"

namespace velmaro::testing {
namespace {

using render::WheelArch;

// Meshes and colliders agree to within this, in world units.
constexpr float kTolerance = 0.02f;
// The body the player moves: a sphere of this radius, this far above the point it stands on.
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 0.5f;

const std::filesystem::path kConfig = std::filesystem::path(VELMARO_SOURCE_DIR) / "config";

int layer_named(const std::string& name) {
  static const auto config = physics::load_physics_config(kConfig / "physics.json");
  for (std::size_t i = 0; i < config.layer_names.size(); ++i)
    if (config.layer_names[i] == name) return static_cast<int>(i);
  throw std::runtime_error("config/physics.json names no layer " + name);
}

bool is_solid_layer(int layer) {
  return layer == layer_named("buildings") || layer == layer_named("ground") ||
         layer == layer_named("barriers");
}

bool on_a_body(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    if (o->shape() && o->shape()->body) return true;
  return false;
}

struct Solid {
  const Object* object;
  const ColliderData* collider;
};

// The colliders that stop things and stay where they are: not triggers, not on a rigid body.
std::vector<Solid> static_solids(const BuiltScenes& built) {
  std::vector<Solid> solids;
  for (const Object* object : built.objects())
    if (object->active() && object->shape() && !on_a_body(*object))
      for (const auto& collider : object->shape()->colliders)
        if (!collider.trigger) solids.push_back({object, &collider});
  return solids;
}

float distance_to_solids(const std::vector<Solid>& solids, vec3 point, const Object** nearest) {
  float best = 1e9f;
  for (const Solid& solid : solids) {
    const float d = distance_outside(*solid.object, *solid.collider, point);
    if (d < best) {
      best = d;
      *nearest = solid.object;
    }
  }
  return best;
}

// Points on the surface of a mesh, in the mesh's own units around its centre: enough of them
// that a mesh with all of them inside a collider lies inside it.
std::vector<vec3> surface_points(MeshKind mesh, vec3 size) {
  const vec3 h = size * 0.5f;
  std::vector<vec3> points;
  // A vehicle's body is no box: every corner of its mesh.
  if (!render::build_vehicle_part(mesh).vertices.empty()) {
    for (const render::Vertex& vertex : render::build_vehicle_part(mesh).vertices)
      points.push_back(vertex.position * size);
    return points;
  }
  const auto ring = [&](float y, float rx, float rz) {
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
      points.push_back({rx * std::cos(a), y, rz * std::sin(a)});
    }
  };
  if (mesh == MeshKind::sphere) {
    for (int axis = 0; axis < 3; ++axis)
      for (float sign : {-1.0f, 1.0f}) {
        vec3 p(0.0f);
        p[axis] = sign * h[axis];
        points.push_back(p);
      }
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) points.push_back(vec3(x, y, z) * h / std::sqrt(3.0f));
  } else if (mesh == MeshKind::cylinder) {
    ring(-h.y, h.x, h.z);
    ring(h.y, h.x, h.z);
  } else if (mesh == MeshKind::wheel) {
    for (float x : {-h.x, h.x})
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        points.push_back({x, h.y * std::cos(a), h.z * std::sin(a)});
      }
  } else if (mesh == MeshKind::cone) {
    ring(-h.y, h.x, h.z);
    points.push_back({0, h.y, 0});
  } else if (mesh == MeshKind::capsule || mesh == MeshKind::humanoid) {
    const float r = std::min(h.x, h.z);
    ring(-h.y + r, h.x, h.z);
    ring(h.y - r, h.x, h.z);
    points.push_back({0, -h.y, 0});
    points.push_back({0, h.y, 0});
  } else {  // box, plane, quad, horse: the corners of the extent
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) points.push_back(vec3(x, y, z) * h);
  }
  return points;
}

struct Bounds {
  vec3 low{1e9f};
  vec3 high{-1e9f};
  void add(vec3 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
};

// A collider's extent in its object's own units.
Bounds collider_bounds(const ColliderData& collider) {
  vec3 half = collider.size * 0.5f;
  if (collider.shape == ColliderShape::sphere) half = vec3(collider.size.x);
  if (collider.shape == ColliderShape::capsule || collider.shape == ColliderShape::cylinder)
    half = {collider.size.x, collider.size.y * 0.5f, collider.size.x};
  Bounds bounds;
  bounds.add(collider.center - half);
  bounds.add(collider.center + half);
  return bounds;
}

Bounds mesh_bounds(const Renderer& renderer) {
  vec3 half = renderer.size * 0.5f;
  if (renderer.mesh == MeshKind::plane) half.y = 0.0f;
  if (renderer.mesh == MeshKind::quad) half.z = 0.0f;
  Bounds bounds;
  bounds.add(renderer.center - half);
  bounds.add(renderer.center + half);
  return bounds;
}

// Every drawing renderer of a scene built on its own, with its object.
template <class F>
void for_each_mesh(F&& visit) {
  for (const auto& name : scene_names()) {
    BuiltScenes built("scene-geometry");
    built.add(name);
    for (const Object* object : built.objects())
      if (const Renderer* renderer = object->find<Renderer>();
          renderer && renderer->mesh != MeshKind::none)
        visit(name, *object, *renderer);
  }
}

TEST(SceneGeometry, EveryMeshThatIsNotDecorativeLiesInASolidItCollidesWith) {
  const int volumes = layer_named("volumes");
  for_each_mesh([&](const std::string& scene, const Object& object, const Renderer& renderer) {
    if (renderer.decorative) return;
    // The colliders that carry the mesh: its object's own, or those of the object it is part
    // of (a vehicle's wheel is inside the vehicle's box).
    std::vector<Solid> carriers;
    for (const Object* o = &object; o; o = o->parent())
      if (o->shape() && o->layer() != volumes)
        for (const auto& collider : o->shape()->colliders)
          if (!collider.trigger) carriers.push_back({o, &collider});
    for (const vec3 local : surface_points(renderer.mesh, renderer.size)) {
      const vec3 point = object.to_world(renderer.center + local);
      const Object* nearest = nullptr;
      if (distance_to_solids(carriers, point, &nearest) > kTolerance) {
        ADD_FAILURE() << scene << ": " << object.name() << " draws its "
                      << mesh_kind_name(renderer.mesh)
                      << " outside every solid it collides with, at (" << point.x << ", " << point.y
                      << ", " << point.z << ")";
        return;
      }
    }
  });
}

TEST(SceneGeometry, ASolidThatDrawsIsTheSizeAndShapeOfItsMeshAndOnALayerForSolids) {
  for_each_mesh([&](const std::string& scene, const Object& object, const Renderer& renderer) {
    if (renderer.decorative || !object.shape()) return;
    Bounds solid;
    for (const auto& collider : object.shape()->colliders)
      if (!collider.trigger) {
        const Bounds b = collider_bounds(collider);
        solid.add(b.low);
        solid.add(b.high);
      }
    if (solid.low.x > solid.high.x) return;
    const Bounds drawn = mesh_bounds(renderer);
    const std::string at = scene + ": " + object.name();
    EXPECT_LE(glm::length(solid.low - drawn.low) + glm::length(solid.high - drawn.high), kTolerance)
        << at << ": its collider and its " << mesh_kind_name(renderer.mesh)
        << " differ in size or place";
    // A round model is round to what hits it: no corners for a car to wedge on.
    if (renderer.mesh == MeshKind::cylinder) {
      for (const auto& collider : object.shape()->colliders) {
        if (!collider.trigger) {
          EXPECT_EQ(collider.shape, ColliderShape::cylinder) << at;
        }
      }
    }
    if (!on_a_body(object)) {
      EXPECT_TRUE(is_solid_layer(object.layer()))
          << at << " stands still and blocks but is on layer " << object.layer();
    }
  });
}

const Renderer* car_body(const Object& vehicle) {
  for (const Object* part : vehicle.children())
    if (const Renderer* r = part->find<Renderer>(); r && render::car_arches(r->mesh)) return r;
  return nullptr;
}

// Every vehicle in the scenes and in their templates, each with its scene's name.
template <class F>
void for_each_vehicle(F&& visit) {
  for (const auto& name : scene_names()) {
    BuiltScenes built("scene-vehicles");
    built.add(name);
    for (const Object* object : built.objects())
      if (object->find<Vehicle>()) visit(name, *object);
  }
}

TEST(SceneGeometry, EveryCarsWheelsTurnInTheArchesOfItsBody) {
  int cars = 0;
  for_each_vehicle([&](const std::string& scene, const Object& vehicle) {
    const Renderer* body = car_body(vehicle);
    if (!body) return;
    ++cars;
    const auto arches = *render::car_arches(body->mesh);
    int wheels = 0;
    for (const Object* part : vehicle.children()) {
      const Renderer* wheel = part->find<Renderer>();
      if (!wheel || wheel->mesh != MeshKind::wheel) continue;
      ++wheels;
      // The wheel's middle and radius in the body's unit cube.
      const vec3 at = (part->local_position() - body->center) / body->size;
      const float along = wheel->size.z * 0.5f / body->size.z;
      const float up = wheel->size.y * 0.5f / body->size.y;
      const WheelArch& arch = at.z > 0 ? arches[0] : arches[1];
      const std::string what = scene + ": " + part->name();
      EXPECT_LE(std::abs(at.z - arch.z) + along, arch.half_length) << what << " rubs its arch";
      EXPECT_LE(at.y + up, -0.5f + arch.height) << what << " stands through its arch";
      EXPECT_GT(at.y + up, -0.5f) << what << " is not seen in its arch";
    }
    EXPECT_EQ(wheels, 4) << scene << ": " << vehicle.name();
  });
  EXPECT_EQ(cars, 5);  // the sedan, the coupe, the roadster, the traffic car and the van
}

// The old box of a car stood solid over its bonnet and boot; now what stops a thing is what
// it sees: just over the bonnet's front and the boot's end there is nothing, just under
// their top there is the car.
TEST(SceneGeometry, ACarCollidesWithItsBonnetAndBootWhereTheyAreDrawn) {
  for_each_vehicle([&](const std::string& scene, const Object& vehicle) {
    const Renderer* body = car_body(vehicle);
    // A van's body is its roof's height all along but for its nose.
    if (!body || !vehicle.shape() || body->mesh == MeshKind::van) return;
    const auto outside = [&](vec3 local) {
      float nearest = 1e9f;
      for (const auto& collider : vehicle.shape()->colliders)
        if (!collider.trigger)
          nearest = std::min(nearest, distance_outside(vehicle, collider, vehicle.to_world(local)));
      return nearest;
    };
    const float top = body->center.y + body->size.y * 0.5f;
    for (const float end : {0.4f, -0.4f}) {
      const float z = body->center.z + body->size.z * end;
      const std::string what = scene + ": " + vehicle.name() + (end > 0 ? "'s bonnet" : "'s boot");
      EXPECT_EQ(outside({0, top - 0.05f, z}), 0.0f) << what << " does not collide";
      EXPECT_GT(outside({0, top + 0.1f, z}), 0.05f) << what << " collides over itself";
    }
  });
}

// Vehicles keep to the streets, so a street is open along both its lanes: nothing that stands
// still is within reach of a car's side, a body height above the road.
TEST(SceneGeometry, EveryStreetIsOpenAlongItsLanes) {
  for (const auto& group :
       std::vector<std::vector<std::string>>{{"City", "CityNorth", "CitySouth"}, {"ToMenu"}}) {
    BuiltScenes built("scene-streets");
    for (const auto& name : group) built.add(name);
    const auto solids = static_solids(built);
    for (const Object* object : built.objects()) {
      const Renderer* road = object->find<Renderer>();
      if (!road || road->mesh != MeshKind::plane || road->material_name != "Road") continue;
      for (const float lane : {-0.25f, 0.25f})
        for (float z = -0.5f; z <= 0.5f; z += 1.0f / 64.0f) {
          const vec3 point =
              object->to_world(road->center + road->size * vec3(lane, 0, z)) + vec3(0, 1.0f, 0);
          const Object* nearest = nullptr;
          if (distance_to_solids(solids, point, &nearest) < 1.0f) {
            ADD_FAILURE() << group.front() << ": " << object->name() << " is blocked by "
                          << (nearest ? nearest->name() : "") << " at (" << point.x << ", "
                          << point.z << ")";
            break;
          }
        }
    }
  }
}

const Object& named(const BuiltScenes& built, const std::string& name) {
  for (const Object* object : built.objects())
    if (object->name() == name) return *object;
  throw std::runtime_error("no object named " + name);
}

// A point the player's body stands on must leave it room; a volume the player walks into must
// not be buried in a solid.
struct Spot {
  std::string what;
  vec3 point;
};

bool expect_room_for_the_body(const std::vector<Solid>& solids, const Spot& spot) {
  const Object* nearest = nullptr;
  const float d = distance_to_solids(solids, spot.point + vec3(0, kBodyHeight, 0), &nearest);
  EXPECT_GE(d, kBodyRadius) << spot.what << " leaves the body no room beside "
                            << (nearest ? nearest->name() : "");
  return d >= kBodyRadius;
}

// The body can go from `from` to `to` in a straight line; reported once where it cannot.
void expect_an_open_way(const std::vector<Solid>& solids, const std::string& what, vec3 from,
                        vec3 to) {
  for (int i = 0; i <= 20; ++i)
    if (!expect_room_for_the_body(solids, {what, glm::mix(from, to, i / 20.0f)})) return;
}

// The volumes the player reaches by walking: all but the props', which surround their props.
std::vector<Spot> walked_into_volumes(const BuiltScenes& built) {
  std::vector<Spot> spots;
  for (const Object* object : built.objects()) {
    if (!object->active() || !object->shape() || object->find<AnimatorON>()) continue;
    for (const auto& collider : object->shape()->colliders)
      if (collider.trigger) spots.push_back({object->name(), object->to_world(collider.center)});
  }
  return spots;
}

TEST(SceneGeometry, TheVolumesThePlayerWalksIntoAreNotInsideASolid) {
  std::vector<std::vector<std::string>> together{{"City", "CityNorth", "CitySouth"}};
  for (const char* interior : {"ToHome1", "ToHorse1", "ToGallery1", "ToFitness1"})
    together.push_back({interior});
  for (const auto& group : together) {
    BuiltScenes built("scene-buried");
    for (const auto& name : group) built.add(name);
    const auto solids = static_solids(built);
    for (const Spot& volume : walked_into_volumes(built)) {
      const Object* nearest = nullptr;
      EXPECT_GT(distance_to_solids(solids, volume.point, &nearest), kTolerance)
          << group.front() << ": the middle of " << volume.what << " is inside "
          << (nearest ? nearest->name() : "");
    }
  }
}

TEST(SceneGeometry, TheBodyHasRoomOnEveryReturnPointStartAndTreadmillSpot) {
  BuiltScenes city("scene-room");
  city.add("City");
  for (const auto& chunk : kStreamedChunks) city.add(chunk);
  const auto solids = static_solids(city);
  for (const Object* object : city.objects())
    if (const auto* door = object->find<LoadHomeScene>()) {
      const auto point = door_return_point(door->level);
      ASSERT_TRUE(point) << door->level;
      expect_room_for_the_body(solids, {door->level + " return point", *point});
      expect_room_for_the_body(solids, {door->level + " return point after a Load",
                                        *point + vec3(kReturnOffsetX, 0.0f, 0.0f)});
      const vec3 door_middle = object->to_world(object->shape()->colliders.front().center);
      expect_an_open_way(solids, "the way from the " + door->level + " return point to its door",
                         *point, {door_middle.x, point->y, door_middle.z});
    }
  expect_room_for_the_body(solids, {"the city's start", named(city, "PlayerBody").position()});

  for (const char* interior : {"ToHome1", "ToHorse1", "ToGallery1", "ToFitness1"}) {
    BuiltScenes built("scene-room-inside");
    built.add(interior);
    const auto inside = static_solids(built);
    expect_an_open_way(inside, std::string(interior) + ": the way from the start to the exit door",
                       named(built, "PlayerBody").position(), named(built, "ExitDoor").position());
    if (interior == std::string("ToFitness1")) {
      expect_room_for_the_body(inside, {"the run treadmill's spot", RunExercise::spot});
      expect_room_for_the_body(inside, {"the walk treadmill's spot", WalkExercise::spot});
    }
  }
}

}  // namespace
}  // namespace velmaro::testing
