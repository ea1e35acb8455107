#pragma once

#include <stdexcept>
#include <string>

namespace pos {

class SharedLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A library opened when the program first needs it rather than by the loader
// at start: every library mapped before main delays the first screen, and
// printing, the receipt's barcode, the device list and the closing page's
// charts are not needed for it. The library stays loaded until the program
// ends: threads that used it may still be running when its last user is gone.
class SharedLibrary {
public:
    // Throws SharedLibraryError naming the library when it cannot be loaded.
    explicit SharedLibrary(const char* soname);

    // Points `function` at the function `name`, found as the loader would
    // have bound it (a preloaded library first); throws
    // SharedLibraryError naming both when the library has no such function.
    template <typename Function>
    void bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(address(name));
    }

private:
    void* address(const char* name) const;

    std::string soname_;
};

// The table of functions that `bindAll(library, table)` fills from the library
// `soname`, bound on the first call. A failure is thrown as the error that
// `failure(SharedLibraryError)` makes of it, and the next call tries again.
template <typename Functions, typename BindAll, typename Failure>
const Functions& boundOnce(const char* soname, BindAll bindAll, Failure failure) {
    static const Functions functions = [&] {
        try {
            const SharedLibrary library(soname);
            Functions bound;
            bindAll(library, bound);
            return bound;
        } catch (const SharedLibraryError& e) {
            throw failure(e);
        }
    }();
    return functions;
}

}  // namespace pos
