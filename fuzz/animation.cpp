// A clip or an animator graph file (the first input byte picks which), read
// as the animation assets read them on first use.

#include "fuzz_support.h"
#include "platform/anim/assets.h"
#include "platform/scene/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"clips", "animators"});
  static engine::World& world = fuzz::worldOver(assets);
  if (size == 0) return 0;
  const bool graph = data[0] & 1;
  assets.write(graph ? "animators/Fuzz.json" : "clips/Fuzz.json", data + 1, size - 1);
  engine::AnimationAssets animation(world);  // fresh: nothing cached
  if (graph) animation.graph("Fuzz");
  else animation.clip("Fuzz");
  return 0;
}
