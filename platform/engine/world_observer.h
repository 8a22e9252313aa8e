// Systems that shadow objects (physics) hear about their lifetime through this.
#pragma once

namespace velmaro {

class Object;

class WorldObserver {
 public:
  virtual ~WorldObserver() = default;
  virtual void object_built(Object&) {}               // created with its shape, before hooks
  virtual void object_activation_changed(Object&) {}  // active in hierarchy flipped
  virtual void object_destroyed(Object&) {}           // marked destroyed; memory still valid
};

// A fixed-step simulation the world drives; it reports through World::deliver_trigger and
// World::deliver_collision.
class Simulation : public WorldObserver {
 public:
  virtual void step(float seconds) = 0;
};

}  // namespace velmaro
