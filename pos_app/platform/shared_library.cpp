#include "platform/shared_library.h"

#include <dlfcn.h>

namespace pos {
namespace {

std::string lastError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Global, as if the program were linked with it: its functions are then
    // found in the program's order, so a library preloaded in its place still
    // stands in for it.
    if (dlopen(soname, RTLD_NOW | RTLD_GLOBAL) == nullptr)
        throw SharedLibraryError("cannot load " + soname_ + ": " + lastError());
}

void* SharedLibrary::address(const char* name) const {
    dlerror();
    void* found = dlsym(RTLD_DEFAULT, name);
    if (found == nullptr) throw SharedLibraryError(soname_ + " has no function " + name + ": " + lastError());
    return found;
}

}  // namespace pos
