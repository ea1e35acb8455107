#pragma once

#include <map>
#include <string>

#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos::test {

// A PostgreSQL cluster of one test's own (scripts/pg under a folder of its
// own), for a test that changes the server itself, such as the certificate it
// presents over TLS. It listens on 127.0.0.1 with TLS on; the object's end
// stops it and removes it.
class PrivateCluster {
public:
    PrivateCluster();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    const std::string& port() const { return setting("PGPORT"); }
    const std::string& user() const { return setting("PGUSER"); }
    const std::string& password() const { return setting("PGPASSWORD"); }
    const std::string& database() const { return setting("PGDATABASE"); }

    // The server presents `pki`'s server certificate from the next
    // connection on: it has taken it once this returns.
    void presentCertificate(const TestPki& pki);

private:
    // Runs `scripts/pg COMMAND` for this cluster and keeps the settings it prints.
    void pg(const std::string& command);
    const std::string& setting(const std::string& name) const;

    TempFolder folder_;
    std::map<std::string, std::string> settings_;
};

}  // namespace pos::test
