#pragma once

namespace pos {

// The register's printers. Registered so that the services holding it
// can be built; it offers no operations.
class PrinterRepository {
public:
    virtual ~PrinterRepository() = default;
};

}  // namespace pos
