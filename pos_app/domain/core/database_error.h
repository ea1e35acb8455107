#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace pos {

// A statement the database refused or could not run. `sqlState` is the
// server's five-character code, empty when the failure came from the client.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, std::string sqlState = {})
        : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

// The connection could not be opened.
class DatabaseConnectError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The connection went away; no statement runs on it any more.
class DatabaseConnectionLostError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The connection went away after COMMIT was sent and before its answer came:
// the server may have stored the unit or not, and only a look at what is
// stored can tell. Never to be read as "not stored".
class DatabaseOutcomeUnknownError : public DatabaseConnectionLostError {
public:
    using DatabaseConnectionLostError::DatabaseConnectionLostError;
};

// A statement outlived its time limit: the server cancelled it, or the
// server stopped answering and the register closed the connection (it is
// opened again at the next statement outside a transaction).
class DatabaseTimeoutError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// Whether the database went away under `failure` or under a failure nested
// inside it: the connection not opened, lost or timed out. Such a failure is
// no answer about what the server stored.
inline bool connectionWent(const std::exception& failure) {
    if (dynamic_cast<const DatabaseConnectionLostError*>(&failure) ||
        dynamic_cast<const DatabaseConnectError*>(&failure) || dynamic_cast<const DatabaseTimeoutError*>(&failure)) {
        return true;
    }
    try {
        std::rethrow_if_nested(failure);
    } catch (const std::exception& cause) {
        return connectionWent(cause);
    } catch (...) {
        return false;
    }
    return false;
}

inline bool connectionWent(const std::exception_ptr& failure) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return connectionWent(e);
    } catch (...) {
        return false;
    }
}

}  // namespace pos
