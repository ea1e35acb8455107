#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace pos::loopback {

// A certificate authority made on the spot, with a server certificate for
// 127.0.0.1 and a client certificate signed by it, as PEM texts and as files
// in `folder` (each readable by its owner alone). Nothing else trusts it.
// The server certificate's common name is `serverCommonName`; its subject
// alternative names are `serverAltNames` (OpenSSL's form, "IP:127.0.0.1"),
// none when empty.
struct LoopbackPki {
    std::string caCertPem;
    std::string serverCertPem, serverKeyPem;
    std::string clientCertPem, clientKeyPem;
    std::string caFile, serverCertFile, serverKeyFile, clientCertFile, clientKeyFile;

    static LoopbackPki make(const std::filesystem::path& folder, std::chrono::seconds validFor = std::chrono::hours(24),
                            const std::string& serverAltNames = "IP:127.0.0.1",
                            const std::string& serverCommonName = "127.0.0.1");
};

}  // namespace pos::loopback
