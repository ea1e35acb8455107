#pragma once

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

}  // namespace pos
