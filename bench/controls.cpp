// Per-frame cost of the player's controls: both joysticks held (one by a
// finger among several on the screen, one by the arrow keys) and heard by
// the movement, look and footstep components of the rig. The time of one
// iteration is the time of one frame of that small world.

#include <benchmark/benchmark.h>

#include "actors/foot_manager.h"
#include "actors/movement_controls.h"
#include "actors/player_controller.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

// The halves meet at x = 0.5 and both start at y = 0.3, so the two regions share no area. Each
// stick also gets its own key set, which lets one be held by touch and the other by keyboard in
// the same frame.
engine::input::Joystick& addJoystick(engine::World& world, const char* name, bool left) {
  auto& j = world.createObject(name).addComponent<engine::input::Joystick>();
  j.regionMin = {left ? 0.0f : 0.5f, 0.3f};
  j.regionMax = {left ? 0.5f : 1.0f, 1};
  j.keys = left ? engine::input::JoystickKeys::Wasd : engine::input::JoystickKeys::Arrows;
  return j;
}

// Wires the components by hand through raw pointers, so each target is created before the
// component that refers to it.
void addRig(engine::World& world) {
  engine::GameObject& rig = world.createObject("Player_Controller");
  engine::GameObject& cam = world.createObject("Camera");
  cam.transform().setParent(&rig.transform(), false);
  auto& camera = cam.addComponent<engine::Camera>();
  auto& player = rig.addComponent<Player_Controller>();
  auto& left = rig.addComponent<LeftMovement>();
  left.ref_playerController = &player;
  left.MainPlayer = &rig;
  left.min_TreshHold = 0.15f, left.max_TreshHold = 0.65f, left.min_XThreshHold = 0.2f, left.max_XThreshHold = 0.7f;
  left.min_Y_Division = 30, left.max_Y_Division = 18, left.min_X_Division = 40, left.max_X_Division = 25;
  auto& right = rig.addComponent<RightMovement>();
  right.ref_cam = &camera;
  right.ref_PlayerCam = &cam;
  // This points at the camera object, like ref_PlayerCam above; only ref_playerRoot refers to the
  // rig itself.
  right.ref_Player = &cam;
  right.ref_playerRoot = &rig;
  right.smoothValue = 0.35f;
  right.ref_Zoomvalues = {0, 0.004f, 0.008f, 0.012f};
  rig.addComponent<Player_Rotation>();
  auto& feet = rig.addComponent<Foot_Manager>();
  feet.ref_AudioSource = &rig.addComponent<engine::AudioSource>();
  feet.ref_audio_Clips = {{"sounds/footsteps/dirt_1.wav"}};
}

void FrameWithBothJoysticksHeld(benchmark::State& state) {
  engine::log::setQuiet(true);
  engine::World world;
  addJoystick(world, kLeftJoystick, true);
  addJoystick(world, kRightJoystick, false);
  addRig(world);
  auto& input = *engine::input::Input::current();
  const auto fingers = static_cast<int>(state.range(0));
  // Fingers land 20 apart along x: finger 0 at 100 and, with ten of them, finger 9 at 280.
  for (int i = 0; i < fingers; ++i) input.touchDown(i, {100.0f + 20 * i, 600});
  // Nothing releases the key, so it stays down for the whole run.
  input.setKey(engine::input::Key::Right, true);
  // The frame that first sees the presses runs here, outside the timed loop.
  world.step(1.0 / 60.0);
  float x = 0;
  for (auto _ : state) {
    // x runs from 0 to 61 and wraps, so finger 0 changes place every frame, between 100 and 161.
    // The other fingers stay where they landed.
    x = x > 60 ? 0 : x + 1;
    input.touchMove(0, {100 + x, 560});
    world.step(1.0 / 60.0);
  }
  state.counters["fingers"] = fingers;
}

// The two cases differ only in nine resting fingers.
BENCHMARK(FrameWithBothJoysticksHeld)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
