#include "infrastructure/impl_repositories/local_user_repository_impl.h"

#include "generated/s.h"
#include "infrastructure/tablequery/row_form.h"

namespace pos {

std::optional<UserDto> LocalUserRepositoryImpl::findWithRole(const std::string& column, const Json& value) {
    // The role's type comes after the user's own column of that name and so
    // replaces it in the row. The first user with the value (by id) is read
    // with its first role link (by link id): the same row each time. Each
    // step is an index probe that yields its rows in that order, so nothing
    // is sorted.
    const std::string& name = requireColumnName(column);
    Statement statement;
    statement.text =
        "SELECT u.*, fr.type AS role_type FROM up_users u "
        "LEFT JOIN LATERAL (SELECT r.type FROM up_users_role_links url LEFT JOIN up_roles r ON r.id = url.role_id "
        "WHERE url.user_id = u.id ORDER BY url.id LIMIT 1) fr ON true "
        "WHERE u." +
        name + " = ";
    statement.text += statement.bind(value) + " ORDER BY u." + name + ", u.id LIMIT 1";
    auto users = readRecords<UserDto>(users_.access(), statement);
    if (users.empty()) return std::nullopt;
    return std::move(users.front());
}

std::optional<UserDto> LocalUserRepositoryImpl::getById(int64_t id) { return findWithRole("id", id); }

UserDto LocalUserRepositoryImpl::getUserCode(const std::string& userCode) {
    auto user = findWithRole("user_code", userCode);
    if (!user) throw UserNotFoundAuthenticationException(S::current().err_pos_005());
    return *user;
}

UserDto LocalUserRepositoryImpl::getUserByBarcode(const std::string& barcode) {
    // The staff card carries the staff code.
    auto user = findWithRole("user_code", barcode);
    if (!user) throw NotFoundUserByBarCodeException(S::current().err_pos_004());
    return *user;
}

}  // namespace pos
