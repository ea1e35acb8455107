/*
 * Gives the two connection states and a fixed text for each.
 */
#pragma once

#include <string>

namespace pos {

enum class Connection { online, offline };

inline std::string connectionName(Connection c) {
    return c == Connection::online ? "Connection.online" : "Connection.offline";
}

}  // namespace pos
