/*
 * Collects the textures, quads and texts drawn in a frame into one ordered list per world. The
 * draw functions go through record(), which takes a slot from the world's GuiPass and fills in the
 * common fields; they then add their own. A new Repaint pass empties the list, and during any
 * other event draws get no slot and vanish. Reading goes through findPass(), and without a pass
 * yields an empty list or a default event.
 */
#include "platform/gui/gui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace engine::GUI {
namespace {

// A world's GUI pass: the current event and the frame's commands. The
// commands live in a pool that only grows, so their strings keep their
// storage from frame to frame.
class GuiPass : public WorldService {
 public:
  explicit GuiPass(World& world) : world_(world) {
    // A default Event is a Repaint, so this empties the list each frame. The hook captures this,
    // hence its removal in the destructor.
    hook_ = world.addHook(FrameHook::GuiPass, [this] { begin(Event{}); });
  }
  ~GuiPass() override { world_.removeHook(hook_); }

  void begin(const Event& event) {
    event_ = event;
    passFrame_ = world_.clock().frameCount();
    // Only the count is reset; the slots and their strings stay for reuse. Passes for other events
    // leave the drawn list readable.
    if (event.type == EventType::Repaint) used_ = 0;
  }

  // A command slot to fill, or null when this event does not draw.
  DrawCommand* next() {
    if (passFrame_ != world_.clock().frameCount()) begin(Event{});
    if (event_.type != EventType::Repaint) return nullptr;
    // Growing can move the whole pool, so a pointer from an earlier next() or a span from
    // commands() must not be kept across draws.
    if (used_ == pool_.size()) pool_.emplace_back();
    return &pool_[used_++];
  }

  const Event& event() const { return event_; }
  std::span<const DrawCommand> commands() const { return {pool_.data(), used_}; }

 private:
  World& world_;
  World::HookId hook_ = 0;
  Event event_;
  std::vector<DrawCommand> pool_;
  std::size_t used_ = 0;
  std::int64_t passFrame_ = -1;
};

GuiPass* findPass() { return World::findCurrentService<GuiPass>(); }

GuiPass* passForDrawing() { return World::currentServiceFor<GuiPass>("GUI drawing"); }

// Gives null without a pass or outside a Repaint, so callers that fill in more fields must test
// the result.
DrawCommand* record(DrawCommand::Kind kind, float x, float y, float width, float height, std::string_view texture,
                    Color color) {
  GuiPass* pass = passForDrawing();
  DrawCommand* command = pass ? pass->next() : nullptr;
  if (!command) return nullptr;
  // Reset every field but keep the strings' storage: a steady frame allocates nothing.
  std::string keptTexture = std::move(command->texture), keptText = std::move(command->text),
              keptFont = std::move(command->font);
  *command = DrawCommand{.kind = kind, .x = x, .y = y, .width = width, .height = height,
                         .texture = std::move(keptTexture), .color = color, .text = std::move(keptText),
                         .font = std::move(keptFont)};
  command->texture.assign(texture);
  // The slot may have held a text last frame, which must not show up in this command.
  command->text.clear();
  command->font.clear();
  return command;
}

}  // namespace

void drawTexture(float x, float y, float width, float height, std::string_view texture, Color tint) {
  record(DrawCommand::Kind::Texture, x, y, width, height, texture, tint);
}

void drawQuad(float x, float y, float width, float height, Color color) {
  record(DrawCommand::Kind::Quad, x, y, width, height, {}, color);
}

void drawTexture(float x, float y, float width, float height, std::string_view texture, Color tint, const Fill& fill) {
  DrawCommand* command = record(DrawCommand::Kind::Texture, x, y, width, height, texture, tint);
  if (!command) return;
  command->fillMethod = fill.method;
  // std::clamp would let NaN through, since every comparison with it is false. So 1.5 becomes 1,
  // -0.2 becomes 0 and NaN becomes 0.
  command->fillAmount = std::isnan(fill.amount) ? 0.0f : std::clamp(fill.amount, 0.0f, 1.0f);
  command->fillOrigin = fill.origin;
  command->fillClockwise = fill.clockwise;
}

void drawText(float x, float y, float width, float height, std::string_view text, const TextStyle& style) {
  DrawCommand* command = record(DrawCommand::Kind::Text, x, y, width, height, {}, style.color);
  if (!command) return;
  command->text.assign(text);
  command->font.assign(style.font);
  command->fontSize = style.size;
  command->anchor = style.anchor;
}

const Event& currentEvent() {
  // Static because the function returns a reference, which must outlive the call.
  static const Event kOutsideAnyPass{};
  GuiPass* pass = findPass();
  return pass ? pass->event() : kOutsideAnyPass;
}

std::span<const DrawCommand> commands() {
  GuiPass* pass = findPass();
  return pass ? pass->commands() : std::span<const DrawCommand>{};
}

void beginPass(const Event& event) {
  if (GuiPass* pass = passForDrawing()) pass->begin(event);
}

}  // namespace engine::GUI
