// The plain values of a raycast vehicle: the wheels hung under a dynamic body, the controls
// its driver sets, and what the wheels report back.
//
// Axes are the body's own: x to the right, y up, z forward. Forces are newtons, lengths world
// units (metres), angles radians; a positive steering angle turns towards +x.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmaro::physics {

struct WheelDesc {
  glm::vec3 connection{0.0f};  // where the suspension hangs, in the body's frame
  bool front = false;          // front wheels steer; the others take the handbrake
  bool driven = false;         // takes a share of the engine force
};

struct VehicleDesc {
  std::vector<WheelDesc> wheels;  // at least one
  float wheel_radius = 0.35f;
  float suspension_rest_length = 0.3f;
  float suspension_travel = 0.2f;    // how far a wheel may compress from rest
  float suspension_stiffness = 20;   // per unit of the body's mass: acceleration per metre
  float damping_compression = 4.4f;  // per unit of mass, while the spring shortens
  float damping_relaxation = 2.3f;   // per unit of mass, while it lengthens
  float friction_slip = 2.0f;        // grip: the most a wheel pushes, per newton it carries
  float roll_influence = 0.1f;       // 0 keeps side forces from tipping the body, 1 is real
  bool keep_upright = false;         // the body turns about the vertical axis only
};

struct VehicleControls {
  float engine_force = 0;     // shared by the driven wheels; negative drives backwards
  float brake_force = 0;      // shared by all wheels, against the motion
  float handbrake_force = 0;  // shared by the wheels that do not steer, added to the brake
  float steering = 0;         // the front wheels' angle
};

// Where a wheel is after the last step, in the body's frame: its centre hangs below its
// connection by the spring's length, and it is turned by the steering about the body's y axis
// and by its spin about the axle (positive rolls it forwards).
struct WheelPose {
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool on_ground = false;
};

struct VehicleState {
  float forward_speed = 0;  // along the body's z axis, world units a second
  int wheels_on_ground = 0;
  std::vector<WheelPose> wheels;  // in the description's order
};

}  // namespace velmaro::physics
