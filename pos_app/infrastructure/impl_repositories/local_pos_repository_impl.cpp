/*
 * Reads and writes the rows of registers and takes the locks under which a caller can check and
 * then insert. The lookups share readWhere, whose order by id makes the first row the same each
 * time. The locks last until the transaction ends, so locking, checking and inserting must happen
 * in one transaction. update sets the register's values and marks it configured, and clean takes
 * back the user, the exchange money and the opening date.
 */
#include "infrastructure/impl_repositories/local_pos_repository_impl.h"

#include <cstdio>

#include "domain/core/record_errors.h"
#include "domain/core/state_error.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// The advisory-lock space of the one-row-per-device check; the second key is
// the device id's hash.
constexpr int64_t kDeviceLock = 0x504f5344;  // "POSD"
// The lock space of a store's register numbers; the second key is the store id.
constexpr int64_t kStoreNumberLock = 0x504f534e;  // "POSN"

}  // namespace

std::vector<PosDto> LocalPosRepositoryImpl::readWhere(const std::string& column, const Json& value) {
    Query query(registers_.columns());
    query.require(column).equals(value);
    query.orderBy("id");
    return registers_.read(query);
}

std::optional<PosDto> LocalPosRepositoryImpl::getByDeviceId(const std::string& deviceId) {
    auto rows = readWhere("device_id", deviceId);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Waits while another transaction holds the lock of the same device, and is released by commit or
// rollback. Outside a transaction the lock would end with its own statement and protect nothing,
// hence the throw.
void LocalPosRepositoryImpl::lockDevice(const std::string& deviceId) {
    auto& access = registers_.access();
    if (!access.inTransaction()) throw StateError("the device lock needs a running transaction");
    access.query("SELECT pg_advisory_xact_lock($1, hashtext($2))", {}, {Json(kDeviceLock), Json(deviceId)});
}

void LocalPosRepositoryImpl::lockStore(int64_t storeId) {
    auto& access = registers_.access();
    if (!access.inTransaction()) throw StateError("the store lock needs a running transaction");
    // The two-key form of the lock takes 32-bit keys, so the store id is hashed rather than passed
    // as it is. Two stores with the same hash merely wait for each other, and the first key keeps
    // these locks apart from the device locks.
    access.query("SELECT pg_advisory_xact_lock($1, hashtext($2::text))", {}, {Json(kStoreNumberLock), Json(storeId)});
}

PosDto LocalPosRepositoryImpl::getById(const std::string& id) {
    // An empty id is answered as not found without asking the database.
    if (id.empty()) throw NotFoundPosById();
    std::vector<PosDto> rows;
    try {
        rows = readWhere("id", id);
    } catch (const std::exception& e) {
        // A failed read is reported as not found too, as the register's
        // callers expect; the cause is logged here and kept inside.
        debugLog()->error("register {} could not be read: {}", id, e.what());
        std::throw_with_nested(NotFoundPosById());
    }
    // Checked outside the try, so a missing row throws a plain NotFoundPosById with no cause
    // nested in it.
    if (rows.empty()) {
        debugLog()->error("register {} has no row", id);
        throw NotFoundPosById();
    }
    return rows.front();
}

std::vector<PosDto> LocalPosRepositoryImpl::getAll(int64_t storeId) { return readWhere("store_id", storeId); }

PosDto LocalPosRepositoryImpl::insertPos(const PosDto& pos) {
    const auto stored = registers_.insert({pos}, true);
    // An insert that answers no row is an error here, so the caller gets a stored row or an
    // exception.
    if (stored.empty()) throw StateError("No element");
    return stored.front();
}

// Turns "2024/02/29" into "2024-02-29 00:00:00". "2023/02/29" is refused because that year has no
// such day, and "2024/2/9" because month and day need two digits.
std::string LocalPosRepositoryImpl::openingDay(const std::string& text) {
    auto digits = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
        }
        return true;
    };
    // The length is tested first, so the index accesses after it, also those inside digits, stay
    // within the text. Past this check the stoi calls see digits only.
    if (text.size() != 10 || text[4] != '/' || text[7] != '/' || !digits(0, 4) || !digits(5, 2) || !digits(8, 2)) {
        throw RecordFormatError("opening date is not yyyy/MM/dd: " + text);
    }
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is checked before it is used as an index into kDays; the extra day is added for
    // February of a leap year only.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) {
        throw RecordFormatError("opening date is not a day: " + text);
    }
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d 00:00:00", year, month, day);
    return out;
}

// Only the values that are set are written, so an absent one keeps what the row holds. A malformed
// opening date throws while the data is gathered, before the row is touched.
void LocalPosRepositoryImpl::update(const std::string& id, const PosUpdate& values) {
    Json data = Json::object();
    data["is_configured"] = true;
    if (values.storeId) data["store_id"] = *values.storeId;
    if (values.name) data["name"] = *values.name;
    if (values.exchangeMoney) data["exchange_money"] = *values.exchangeMoney;
    if (values.storeOpeningDate) data["store_opening_date"] = openingDay(*values.storeOpeningDate);
    if (values.userId) data["user_id"] = *values.userId;
    debugLog()->debug("login updateData: {}", data.dump());
    registers_.update(data, id);
}

void LocalPosRepositoryImpl::clean(const std::string& id) {
    registers_.update(Json{{"user_id", nullptr}, {"exchange_money", nullptr}, {"store_opening_date", nullptr}}, id);
}

}  // namespace pos
