#pragma once

// Places the two sides of a comparison alike: the calling thread on one core
// and every server process the sides talk to together on another. Left to
// the machine, the two server processes land on cores of their own, and
// where they land moves one look-up by a third from one run to the next,
// far more than the register adds to it. Undone when it goes out of scope.
//
// Pinning another process needs the server's user or the right to; without
// it, or with fewer than two cores to use, nothing is pinned and held()
// says so.
#include <libpq-fe.h>
#include <sched.h>
#include <sys/types.h>

#include <vector>

#include "bench_connection.h"
#include "infrastructure/tablequery/postgres_access.h"

namespace pos::bench {

inline pid_t backendPid(PGconn* conn) { return PQbackendPID(conn); }
inline pid_t backendPid(const Connection& connection) { return connection.serverPid(); }
inline pid_t backendPid(PostgresAccess& access) {
    return access.query("SELECT pg_backend_pid() AS pid").front()["pid"].get<pid_t>();
}

class PlacedAlike {
public:
    explicit PlacedAlike(const std::vector<pid_t>& servers) {
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        // The last two cores the bench may use: the first cores take more
        // of the machine's interrupts.
        std::vector<int> cores;
        for (int core = CPU_SETSIZE - 1; core >= 0 && cores.size() < 2; --core) {
            if (CPU_ISSET(core, &allowed)) cores.push_back(core);
        }
        if (cores.size() < 2) return;
        if (!pin(0, cores[1])) return;
        for (const pid_t server : servers) {
            if (!pin(server, cores[0])) {
                undo();
                return;
            }
        }
        held_ = true;
    }
    ~PlacedAlike() { undo(); }
    PlacedAlike(const PlacedAlike&) = delete;
    PlacedAlike& operator=(const PlacedAlike&) = delete;

    bool held() const { return held_; }

private:
    struct Pinned {
        pid_t pid;
        cpu_set_t before;
    };

    bool pin(pid_t pid, int core) {
        Pinned pinned{pid, {}};
        if (sched_getaffinity(pid, sizeof pinned.before, &pinned.before) != 0) return false;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        if (sched_setaffinity(pid, sizeof one, &one) != 0) return false;
        pinned_.push_back(pinned);
        return true;
    }

    void undo() {
        for (auto it = pinned_.rbegin(); it != pinned_.rend(); ++it) {
            sched_setaffinity(it->pid, sizeof it->before, &it->before);
        }
        pinned_.clear();
        held_ = false;
    }

    std::vector<Pinned> pinned_;
    bool held_ = false;
};

}  // namespace pos::bench
