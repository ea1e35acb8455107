#include "support/private_cluster.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/test_database.h"

namespace pos::test {
namespace {

constexpr const char* kClusterName = "own";

// Replaces `path` with `text`, keeping the old file's owner (the server's
// account when the tests run as root) and readable by that owner alone.
void replaceFile(const std::filesystem::path& path, const std::string& text) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) throw std::runtime_error("no " + path.string());
    const std::string partial = path.string() + ".partial";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + partial);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool owned = ::fchown(fd, before.st_uid, before.st_gid) == 0;
    ::close(fd);
    if (!written || !owned) throw std::runtime_error("cannot write " + partial);
    std::filesystem::rename(partial, path);
}

}  // namespace

PrivateCluster::PrivateCluster() {
    // The server's account must reach the cluster's folder when the tests run as root.
    std::filesystem::permissions(folder_.path(), static_cast<std::filesystem::perms>(0755));
    pg("start");
}

PrivateCluster::~PrivateCluster() {
    try {
        pg("destroy");
    } catch (const std::exception&) {
        // Its folder goes with the temporary folder; a server left running ends with the machine.
    }
}

void PrivateCluster::presentCertificate(const TestPki& pki) {
    // The server reads the files it was started with (scripts/pg keeps them
    // beside its authority) again when its configuration is reloaded.
    const auto tls = std::filesystem::path(setting("POS_PG_CA_FILE")).parent_path();
    replaceFile(tls / "server.pem", pki.serverCertPem);
    replaceFile(tls / "server.key", pki.serverKeyPem);
    auto admin =
        connectOrThrow("host=" + setting("POS_PG_SOCKET") + " port=" + port() + " user=postgres dbname=postgres");
    PgResult reloaded(PQexec(admin.get(), "SELECT pg_reload_conf()"));
    if (PQresultStatus(reloaded.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(admin.get()));

    // The reload is the server's own business: its new certificate is in use
    // once a connection trusting only the new authority (names unchecked) gets in.
    const std::string trustingTheNew = "host=127.0.0.1 port=" + port() + " dbname=" + database() + " user=" + user() +
                                       " password=" + password() + " sslmode=verify-ca sslrootcert=" + pki.caFile +
                                       " connect_timeout=10";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        PgConn probe(PQconnectdb(trustingTheNew.c_str()));
        if (PQstatus(probe.get()) == CONNECTION_OK) return;
        if (std::chrono::steady_clock::now() > until) {
            throw std::runtime_error(std::string("the server kept its old certificate: ") +
                                     PQerrorMessage(probe.get()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void PrivateCluster::pg(const std::string& command) {
    const std::string line = "POS_PG_ROOT='" + (folder_ / "pg").string() + "' bash '" POS_SOURCE_DIR "/scripts/pg' " +
                             command + " " + kClusterName;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + line);
    std::string out;
    std::array<char, 4096> chunk{};
    for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) out.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(line + " failed");
    // Its settings are the "export NAME=VALUE" lines.
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        const auto equals = l.find('=');
        if (l.rfind("export ", 0) != 0 || equals == std::string::npos) continue;
        settings_[l.substr(7, equals - 7)] = l.substr(equals + 1);
    }
}

const std::string& PrivateCluster::setting(const std::string& name) const {
    const auto it = settings_.find(name);
    if (it == settings_.end()) throw std::runtime_error("scripts/pg printed no " + name);
    return it->second;
}

}  // namespace pos::test
