#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "support/private_cluster.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

// With TLS required the server's certificate must name the host the register
// was given, as libpq's verify-full matches it:
// - an address is found in an IP entry, or as the text of a DNS entry; the
//   common name counts unless the certificate has an IP entry;
// - a host name is found in a DNS entry, never in an IP entry; the common name
//   counts unless the certificate has a DNS entry.
// Each case is a real server presenting a certificate of its own authority,
// so a refusal is the name's alone.
TEST(PostgresServerCertificate, NamesTheHostInAnEntryOfItsKindOrElseInItsCommonName) {
    const struct {
        const char* name;
        const char* host;
        const char* altNames;
        const char* commonName;
        bool accepted;
    } cases[] = {
        {"an IP entry for the address", "127.0.0.1", "IP:127.0.0.1", "db.example", true},
        {"a DNS entry holding the address", "127.0.0.1", "DNS:127.0.0.1", "db.example", true},
        {"the address as common name, no alternative names", "127.0.0.1", "", "127.0.0.1", true},
        {"another DNS entry, the address as common name", "127.0.0.1", "DNS:db.example", "127.0.0.1", true},
        {"another name only", "127.0.0.1", "DNS:db.example", "db.example", false},
        {"an IP entry for another address, the address as common name", "127.0.0.1", "IP:127.0.0.2", "127.0.0.1",
         false},
        {"a DNS entry for the host name", "localhost", "DNS:localhost", "db.example", true},
        {"an IP entry only, the host name as common name", "localhost", "IP:127.0.0.1", "localhost", true},
        {"an IP entry for the address the host name has", "localhost", "IP:127.0.0.1", "db.example", false},
        {"another DNS entry, the host name as common name", "localhost", "DNS:db.example", "localhost", false},
    };
    test::PrivateCluster cluster;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const auto pki = test::TestPki::make(folder.path(), std::chrono::hours(1), c.altNames, c.commonName);
        cluster.presentCertificate(pki);
        PostgresSettings settings{
            c.host, cluster.port(), cluster.database(), cluster.user(), cluster.password(), true, pki.caFile, {}};
        std::string refusal;
        try {
            PostgresAccess access(settings);
            EXPECT_EQ(access.query("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").at(0)["ssl"], true);
        } catch (const DatabaseConnectError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
        if (!c.accepted) {
            EXPECT_NE(refusal.find("does not match host name"), std::string::npos) << refusal;
        }
    }
}

}  // namespace
}  // namespace pos
