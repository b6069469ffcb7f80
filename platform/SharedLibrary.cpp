/*
 * Wraps dlopen and dlsym, turning their failures into messages in two languages. Open has to
 * succeed before a lookup can; until then findSymbol reports that the library is not loaded.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

namespace {
// The loader's own words, the same in both languages.
Message loaderReason() {
  // dlerror gives null when no error is pending, and reading an error clears it.
  const char* reason = dlerror();
  return Message::Verbatim(reason ? reason : "unknown reason");
}
}  // namespace

bool SharedLibrary::Open(const char* fileName, const char* debianPackage, Message* error) {
  fileName_ = fileName;
  // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps the
  // symbols from libraries loaded afterwards.
  handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return true;
  if (error)
    *error =
        Message("Не удаётся загрузить библиотеку " + fileName_ + " (пакет Debian " + debianPackage + "): ",
                "Cannot load the library " + fileName_ + " (Debian package " + debianPackage + "): ") +
        loaderReason();
  return false;
}

void* SharedLibrary::findSymbol(const char* name, Message* error) const {
  if (!handle_) {
    if (error)
      *error =
          Message("Библиотека " + fileName_ + " не загружена", "The library " + fileName_ + " is not loaded");
    return nullptr;
  }
  // Drops any older error, so that the reason read below belongs to this lookup.
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address && error)
    *error = Message("В библиотеке " + fileName_ + " нет функции " + name + ": ",
                     "The library " + fileName_ + " has no function " + name + ": ") +
             loaderReason();
  return address;
}
