#pragma once
// Reading scene and template files.
//
// A scene file:   { "objects": [ <object>, ... ] }
// A template file: one <object>.
// An object:      { "name": "Door", "tag": "Untagged", "active": true, "layer": 0,
//                   "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//                   "scale": [x, y, z],
//                   "components": [ { "type": "Door", "enabled": true, "<field>": value, ... } ],
//                   "children": [ <object>, ... ] }
//              or { "template": "MaleZombie", "name": ..., "position": ..., ... } for a
//                   copy of a template (the listed members replace the template's).
// References to other objects are '/'-paths from a top-level object of the
// same file ("Canvas/KillText"), resolved after the whole file is read.
// Everything here throws LoadError; the world turns that into a refusal.

#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/load_context.h"

namespace engine {

class GameObject;

namespace scene_file {

// The parsed text (comments allowed), or a LoadError naming `name`, the
// JSON path, line, column and reason.
nlohmann::json parseText(std::string_view text, std::string_view name);
// The same for a file.
nlohmann::json readJson(const std::filesystem::path& file);

// Builds detached objects (no hooks run), resolving references at the end.
std::vector<std::unique_ptr<GameObject>> buildScene(const nlohmann::json& doc, LoadContext& ctx);
std::unique_ptr<GameObject> buildTemplate(const nlohmann::json& root, LoadContext& ctx);

// A scene or template file's text built against `templates` (detached, no
// hooks run) and thrown away: the refusal with file, JSON path and reason,
// or empty. Never throws. For tools, tests and fuzzing.
std::string checkSceneText(std::string_view text, std::string_view name, TemplateLibrary& templates);
std::string checkTemplateText(std::string_view text, std::string_view name, TemplateLibrary& templates);

// Scene and template names are plain file names: no folders, no dots in front.
bool isPlainName(std::string_view name);

}  // namespace scene_file
}  // namespace engine
