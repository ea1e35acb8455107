#pragma once

#include <filesystem>
#include <string>

namespace pos::test {

// A certificate authority made at test time, with a server certificate for
// 127.0.0.1 and a client certificate, as PEM texts and as files in `folder`.
struct TestPki {
    std::string caCertPem;
    std::string serverCertPem, serverKeyPem;
    std::string clientCertPem, clientKeyPem;
    std::string caFile, serverCertFile, serverKeyFile;

    static TestPki make(const std::filesystem::path& folder);
};

}  // namespace pos::test
