#pragma once

#include <string>

namespace pos {

enum class Connection { online, offline };

// Asks once whether the register is online; services depend on this, the
// data layer answers it from the machine's connectivity.
class ConnectionCheck {
public:
    virtual ~ConnectionCheck() = default;
    virtual Connection getConnection() = 0;
};

inline std::string connectionName(Connection c) {
    return c == Connection::online ? "Connection.online" : "Connection.offline";
}

}  // namespace pos
