#include "SharedLibrary.h"

#include <dlfcn.h>

namespace {
std::string loaderReason() {
  const char* reason = dlerror();
  return reason ? reason : "unknown reason";
}
}  // namespace

bool SharedLibrary::Open(const char* fileName, const char* debianPackage, std::string* error) {
  fileName_ = fileName;
  handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return true;
  if (error)
    *error = "Cannot load the library " + fileName_ + " (Debian package " + debianPackage + "): " + loaderReason();
  return false;
}

void* SharedLibrary::findSymbol(const char* name, std::string* error) const {
  if (!handle_) {
    if (error) *error = "The library " + fileName_ + " is not loaded";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address && error) *error = "The library " + fileName_ + " has no function " + name + ": " + loaderReason();
  return address;
}
