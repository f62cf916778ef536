#include "platform/registry_store.h"

#include "platform/ini_file.h"

namespace plumeroc::platform {

RegistryStore::RegistryStore(std::string filePath) : path_(std::move(filePath)) {}

RegistryStore RegistryStore::forProgramDirectory(std::string_view programDir) {
  return RegistryStore(std::string(programDir) + "registry.ini");
}

std::optional<std::string> RegistryStore::read(std::string_view key, std::string_view name) const {
  return IniFile::load(path_).value(key, name);
}

void RegistryStore::write(std::string_view key, std::string_view name, std::string_view value) {
  IniFile ini = IniFile::load(path_);
  ini.writeString(key, name, value);
  ini.save(path_);
}

void RegistryStore::remove(std::string_view key, std::string_view name) {
  // An INI value cannot be removed in place; an empty value reads as absent for the program.
  if (read(key, name)) write(key, name, "");
}

}  // namespace plumeroc::platform
