// The commit-cutting relay as a program of its own, for the end-to-end scripts:
// the register is pointed at it in place of its database, and a script steers
// it with files in a folder of its own.
//
//   commit_cutting_relay TARGET_PORT FOLDER
//
//   FOLDER/port     written once it listens: the port to connect to
//   FOLDER/cut      "answer-lost", "commit-lost" or "commit-late": the next
//                   COMMIT through the relay is cut so; the relay takes the
//                   file away once it has read it
//   FOLDER/refuse   while it is there, every new connection is closed at once
//   FOLDER/cuts     the number of COMMITs cut so far
//
// It ends on SIGTERM or SIGINT.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "support/commit_cutting_relay.h"

namespace fs = std::filesystem;
using pos::test::CommitCuttingRelay;

namespace {

std::optional<CommitCuttingRelay::Cut> cutNamed(const std::string& name) {
    if (name == "answer-lost") return CommitCuttingRelay::Cut::answerLost;
    if (name == "commit-lost") return CommitCuttingRelay::Cut::commitLost;
    if (name == "commit-late") return CommitCuttingRelay::Cut::commitLate;
    return std::nullopt;
}

// Written whole under another name first, so a script never reads half of it.
void writeFile(const fs::path& file, const std::string& text) {
    const fs::path part = file.string() + ".part";
    std::ofstream(part) << text << '\n';
    fs::rename(part, file);
}

std::string firstWord(const fs::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: commit_cutting_relay TARGET_PORT FOLDER\n";
        return 2;
    }
    const int target = std::atoi(argv[1]);
    const fs::path folder = argv[2];
    if (target <= 0 || !fs::is_directory(folder)) {
        std::cerr << "commit_cutting_relay: a port and an existing folder are needed\n";
        return 2;
    }
    // Blocked before the relay's thread starts, so only this thread takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    CommitCuttingRelay relay(target);
    writeFile(folder / "port", std::to_string(relay.port()));
    writeFile(folder / "cuts", "0");
    std::cerr << "commit_cutting_relay: 127.0.0.1:" << relay.port() << " to port " << target << std::endl;

    int cuts = 0;
    bool refusing = false;
    const timespec tick{0, 20'000'000};
    for (;;) {
        const int signal = sigtimedwait(&stop, nullptr, &tick);
        if (signal == SIGTERM || signal == SIGINT) break;
        std::error_code error;
        if (fs::exists(folder / "cut", error)) {
            const std::string name = firstWord(folder / "cut");
            fs::remove(folder / "cut", error);
            if (const auto how = cutNamed(name)) {
                relay.cutNextCommit(*how);
                std::cerr << "commit_cutting_relay: the next COMMIT is cut (" << name << ")" << std::endl;
            } else {
                std::cerr << "commit_cutting_relay: no such cut: \"" << name << "\"" << std::endl;
            }
        }
        if (const bool refuse = fs::exists(folder / "refuse", error); refuse != refusing) {
            refusing = refuse;
            relay.refuseConnections(refusing);
            std::cerr << "commit_cutting_relay: " << (refusing ? "refusing" : "taking") << " connections" << std::endl;
        }
        if (relay.cuts() != cuts) {
            cuts = relay.cuts();
            writeFile(folder / "cuts", std::to_string(cuts));
            std::cerr << "commit_cutting_relay: COMMITs cut: " << cuts << std::endl;
        }
    }
    return 0;
}
