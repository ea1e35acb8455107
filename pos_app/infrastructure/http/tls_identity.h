#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pos {

// The register's TLS client certificate chain and private key, held in
// memory only. Start-up installs one as the process default; every HTTP
// client presents it.
struct TlsIdentity {
    std::vector<unsigned char> certificateChain;
    std::vector<unsigned char> privateKey;

    bool empty() const { return certificateChain.empty() && privateKey.empty(); }

    static void installProcessDefault(std::shared_ptr<const TlsIdentity> identity);
    static std::shared_ptr<const TlsIdentity> processDefault();
};

}  // namespace pos
