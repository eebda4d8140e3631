/*
 * Delays a stone's physics by counting frames: Awake takes the body out, Update puts it back, and
 * StartMotor works on the hinge independently of that count.
 */
#include "game/world/HingeStone.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void HingeStone::Reflect(engine::TypeBuilder<HingeStone>& t) { (void)t; }

void HingeStone::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  hinge = GetComponent<engine::HingeJoint2D>();
  if (!rb || !hinge)
    engine::Log::Error(gameObject()->ContentPlace() + ": HingeStone: needs a Rigidbody2D and a HingeJoint2D on the same object");
  if (rb) rb->SetSimulated(false);
}

void HingeStone::Update() {
  ++frameCounter;
  // Testing for exactly 2 makes this happen once, so a later change to the simulated flag is not
  // undone.
  if (frameCounter == 2 && rb) rb->SetSimulated(true);
}

void HingeStone::StartMotor() {
  if (hinge && std::fabs(hinge->motor().motorSpeed) >= kMinMotorSpeed) hinge->SetUseMotor(true);
}

}  // namespace game
