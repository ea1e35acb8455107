/*
 * One thread, running serve(), carries bytes between each client and its own connection to the
 * server, and ends a connection where the test asked for it. fromClient() and fromServer() handle
 * one read each and return false when the pair is to be closed. The pairs belong to that thread
 * alone and need no lock; the test's orders and the counters cross between threads as atomics.
 */
#include "support/commit_cutting_relay.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace pos::test {

namespace {

constexpr std::string_view kCommit = "COMMIT";

}  // namespace

struct CommitCuttingRelay::Pair {
    int client;
    int server;
    // The client's last bytes, so a COMMIT split across two reads is seen.
    std::string tail;
    // The COMMIT went on to the server; its answer is kept here, never passed on.
    bool holdingAnswer = false;
    std::string answer;
    // A COMMIT held up on its way, and when it goes on.
    std::string late;
    std::chrono::steady_clock::time_point lateUntil{};
};

std::unique_ptr<CommitCuttingRelay> CommitCuttingRelay::toTestServer() {
    const char* port = std::getenv("PGPORT");
    if (!port) throw std::runtime_error("run with the test server's settings (PGPORT)");
    return std::make_unique<CommitCuttingRelay>(std::atoi(port));
}

CommitCuttingRelay::CommitCuttingRelay(int targetPort) : targetPort_(targetPort) {
    thread_ = std::thread([this] { serve(); });
}

CommitCuttingRelay::~CommitCuttingRelay() {
    // serve() leaves its loop only on this wake-up or a failed poll, so joining without it could
    // wait forever.
    listener_.wake();
    thread_.join();
}

std::string CommitCuttingRelay::conninfo(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(port()) + " dbname=" + database +
           " sslmode=disable gssencmode=disable";
}

bool CommitCuttingRelay::fromClient(Pair& pair) {
    char buffer[16384];
    const ssize_t got = ::read(pair.client, buffer, sizeof buffer);
    if (got <= 0) return false;
    // The exchange clears the order as it is read, so one order drops one connection: whichever
    // client sends next. The order in cut_ is used up the same way below.
    if (dropping_.exchange(false)) {
        ++cuts_;
        return false;
    }
    const std::string seen = pair.tail + std::string(buffer, static_cast<size_t>(got));
    // Keeps the last five bytes, one fewer than COMMIT has. A read ending in "COM" and a next one
    // starting with "MIT" then join to a match, while a COMMIT already seen whole cannot match a
    // second time.
    pair.tail = seen.substr(seen.size() - std::min(seen.size(), kCommit.size() - 1));
    if (seen.find(kCommit) != std::string::npos) {
        switch (cut_.exchange(Cut::none)) {
            case Cut::commitLost:
                ++cuts_;
                return false;
            case Cut::answerLost:
                pair.holdingAnswer = true;
                break;
            case Cut::commitLate:
                pair.late.assign(buffer, static_cast<size_t>(got));
                pair.lateUntil = std::chrono::steady_clock::now() + kLateBy;
                ::close(pair.client);
                pair.client = -1;  // poll() passes over it
                return true;
            case Cut::none:
                break;
        }
    }
    return sendAll(pair.server, buffer, static_cast<size_t>(got));
}

bool CommitCuttingRelay::fromServer(Pair& pair) {
    char buffer[16384];
    const ssize_t got = ::read(pair.server, buffer, sizeof buffer);
    if (got <= 0) return false;
    if (!pair.holdingAnswer) return sendAll(pair.client, buffer, static_cast<size_t>(got));
    // The command tag ends the server's answer to the COMMIT: the unit has ended there.
    pair.answer.append(buffer, static_cast<size_t>(got));
    // PostgreSQL answers the COMMIT of a failed transaction with the tag ROLLBACK, so either word
    // ends the wait. Searching all that was gathered finds a tag split across reads.
    if (pair.answer.find(kCommit) == std::string::npos && pair.answer.find("ROLLBACK") == std::string::npos) {
        return true;
    }
    ++cuts_;
    return false;
}

void CommitCuttingRelay::serve() {
    std::vector<Pair> pairs;
    for (;;) {
        std::vector<pollfd> watched = {{listener_.wakeFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0}};
        for (const auto& pair : pairs) {
            watched.push_back({pair.client, POLLIN, 0});
            watched.push_back({pair.server, POLLIN, 0});
        }
        // The 20 ms limit lets a late COMMIT go on when no socket stirs. An interrupted poll
        // leaves each revents at zero, so that pass handles late COMMITs alone.
        if (::poll(watched.data(), watched.size(), 20) < 0 && errno != EINTR) break;
        if (watched[0].revents) break;
        std::vector<Pair> open;
        // Pair i owns entries 2 + 2i and 3 + 2i of watched, so pair 1 has 4 and 5. pairs must keep
        // its order until this loop ends, which is why survivors go to a second vector and new
        // connections are added afterwards.
        for (size_t i = 0; i < pairs.size(); ++i) {
            bool alive = true;
            if (!pairs[i].late.empty() && std::chrono::steady_clock::now() >= pairs[i].lateUntil) {
                alive = sendAll(pairs[i].server, pairs[i].late.data(), pairs[i].late.size());
                pairs[i].late.clear();
                // The client is gone by now, so the answer is gathered and not forwarded; once it
                // is complete, fromServer() counts the cut and ends the pair.
                pairs[i].holdingAnswer = true;
            }
            if (alive && watched[2 + 2 * i].revents) alive = fromClient(pairs[i]);
            if (alive && watched[3 + 2 * i].revents) alive = fromServer(pairs[i]);
            if (alive) {
                open.push_back(std::move(pairs[i]));
            } else {
                if (pairs[i].client >= 0) ::close(pairs[i].client);
                ::close(pairs[i].server);
            }
        }
        pairs = std::move(open);
        if (watched[1].revents & POLLIN) {
            if (const auto pair = listener_.accept(targetPort_, refusing_)) {
                pairs.push_back(Pair{pair->client, pair->server, {}, false, {}, {}, {}});
            }
        }
        open_ = static_cast<int>(pairs.size());
    }
    for (const auto& pair : pairs) {
        if (pair.client >= 0) ::close(pair.client);
        ::close(pair.server);
    }
}

}  // namespace pos::test
