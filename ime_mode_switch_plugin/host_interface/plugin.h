#pragma once

namespace ime_mode_switch {

// What a registrar owns on behalf of the host: destroyed with the registrar,
// after the handlers set through it are gone.
class Plugin {
public:
    virtual ~Plugin() = default;
};

}  // namespace ime_mode_switch
