#pragma once
// The two things the autoplay bot does to a battle directly instead of
// through the input layer: it presses the tutorial's skip button and fires
// the rifle alone. Each goes through here, so a battle's recording notes it
// in the frame it happened and a replay does it again in that frame.

#include <optional>
#include <string_view>

enum class BotAction { SkipTutorial, FireRifle };

// True when it was done (the skip button showed and took the click; the
// rifle was there).
bool performBotAction(BotAction action);

// The names a recording keeps: "skipTutorial", "fireRifle".
std::string_view botActionName(BotAction action);
std::optional<BotAction> botActionNamed(std::string_view name);
