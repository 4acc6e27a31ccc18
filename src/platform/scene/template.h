#pragma once
// Templates: object descriptions in assets/templates/<name>.json that the
// game copies at run time (World::instantiate). A template is read and
// checked once, when a scene or another template first refers to it, so a
// broken one is refused at load time and never at the moment of a spawn.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Template {
 public:
  Template(std::string name, std::filesystem::path file, std::shared_ptr<const nlohmann::json> root)
      : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  const nlohmann::json& root() const { return *root_; }  // one object node

 private:
  std::string name_;
  std::filesystem::path file_;
  std::shared_ptr<const nlohmann::json> root_;
};

using TemplateRef = std::shared_ptr<const Template>;

class TemplateLibrary {
 public:
  // Templates live in <assetsDir>/templates.
  explicit TemplateLibrary(std::filesystem::path assetsDir)
      : assetsDir_(std::move(assetsDir)), dir_(assetsDir_ / "templates") {}
  // The folder of every asset a template or scene may name.
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // The template of that name, read and checked on first use; null with the
  // reason in `error` when the file is missing or malformed.
  TemplateRef get(std::string_view name, std::string& error);
  // Registers a template built in code (tests, tools).
  void add(TemplateRef t) { cache_[t->name()] = std::move(t); }

 private:
  std::filesystem::path assetsDir_;
  std::filesystem::path dir_;
  std::map<std::string, TemplateRef, std::less<>> cache_;
  std::map<std::string, TemplateRef, std::less<>> loading_;  // being checked: breaks reference cycles
};

}  // namespace engine
