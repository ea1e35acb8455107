#include "infrastructure/impl_repositories/local_user_repository_impl.h"

#include "generated/s.h"
#include "infrastructure/tablequery/row_form.h"

namespace pos {

std::optional<UserDto> LocalUserRepositoryImpl::findWithRole(const std::string& column, const Json& value) {
    // The role's type comes after the user's own column of that name and so
    // replaces it in the row. A user with two role links is read with the
    // first one given, the same each time; the sort starts with the looked-up
    // column so that its index serves the read.
    const std::string& name = requireColumnName(column);
    Statement statement;
    statement.text =
        "SELECT u.*, r.type AS role_type FROM up_users u "
        "LEFT JOIN up_users_role_links url ON url.user_id = u.id "
        "LEFT JOIN up_roles r ON r.id = url.role_id "
        "WHERE u." +
        name + " = ";
    statement.text += statement.bind(value) + " ORDER BY u." + name + ", u.id, url.id";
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
