// A shared library opened at run time. The libraries only some commands need (FreeType and
// fontconfig for text) are loaded when first used, so that a process that never needs them
// does not pay for loading them at every start.
#pragma once

#include <string>

#include "Host.h"

class SharedLibrary {
 public:
  // Opens the library by its file name (its soname). false with error naming the library and
  // the Debian package that installs it.
  bool Open(const char* fileName, const char* debianPackage, Message* error);
  // The address of a function of the opened library; false with error naming it.
  template <class Function>
  bool Find(const char* name, Function*& function, Message* error) const {
    function = reinterpret_cast<Function*>(findSymbol(name, error));
    return function != nullptr;
  }

 private:
  void* findSymbol(const char* name, Message* error) const;

  // Never closed: such libraries keep caches and exit handlers of their own for the process's life.
  void* handle_ = nullptr;
  std::string fileName_;
};
