/*
 * Finds a user together with a role type through one shared query. A missing user is nullopt when
 * sought by id, but an exception of its own kind when sought by staff code or barcode.
 */
#pragma once

#include "domain/repositories/local_user_repository.h"
#include "infrastructure/data_sources/unread_data_sources.h"

namespace pos {

class LocalUserRepositoryImpl : public LocalUserRepository {
public:
    explicit LocalUserRepositoryImpl(const ConnectionSource& connection) : users_(connection) {}

    std::optional<UserDto> getById(int64_t id) override;
    UserDto getUserCode(const std::string& userCode) override;
    UserDto getUserByBarcode(const std::string& barcode) override;

private:
    std::optional<UserDto> findWithRole(const std::string& column, const Json& value);

    LocalUserDataSource users_;
};

}  // namespace pos
