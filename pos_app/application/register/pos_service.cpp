/*
 * Finds, creates and sets up this machine's register row and records its session. Plain questions
 * go through getCurrent, which uses the kept copy when there is one; a setup reads the row from
 * the repository again under its locks. Writes run inside writing, which drops the kept copy
 * afterwards. Both ways of setting up share setupUnderLocks and differ only in the function that
 * picks the name.
 */
#include "application/register/pos_service.h"

#include <algorithm>

#include "domain/core/state_error.h"
#include "domain/utils/id_generator.h"

namespace pos {

template <typename Write>
auto PosService::writing(Write&& write) -> decltype(write()) {
    // The destructor runs once write() has returned or thrown, so the copy is dropped after the
    // transaction has ended. Dropped any earlier, another thread could read the old row and keep
    // it again before the write was stored.
    struct Forget {
        RegisterRows* kept;
        ~Forget() {
            if (kept) kept->forget();
        }
    } forget{kept_.get()};
    return write();
}

std::optional<PosDto> PosService::getCurrent() {
    if (kept_) return kept_->current();
    return registers_->getByDeviceId(device_->deviceId());
}

PosDto PosService::requireCurrent() {
    auto row = getCurrent();
    if (!row) throw StateError("No element");
    return *row;
}

bool PosService::isConfigured() {
    const auto row = getCurrent();
    return row && row->isConfiguredRM;
}

bool PosService::inSession(const PosDto& pos) {
    // For the user and the float, -1 counts the same as absent. A float of 0 is a recorded float:
    // user 7, float 0 and a non-empty date are in session, user -1 with the same values is not.
    return pos.userIdRM.value_or(-1) != -1 && pos.exchangeMoneyRM.value_or(-1) != -1 &&
           !pos.storeOpeningDateRM.value_or("").empty();
}

bool PosService::inSession() {
    const auto row = getCurrent();
    return row && inSession(*row);
}

PosDto PosService::newRow(std::string name, std::optional<int64_t> storeId, bool configured) const {
    PosDto row;
    row.nameRM = std::move(name);
    row.deviceIdRM = device_->deviceId();
    row.productIdRM = device_->productId();
    row.storeIdRM = storeId;
    row.isConfiguredRM = configured;
    return row;
}

std::optional<PosDto> PosService::createIfNotExist() {
    const std::string deviceId = device_->deviceId();
    std::optional<PosDto> found;
    std::optional<PosDto> inserted;
    // The end of writing drops the kept copy, so the row found has to be kept after this call;
    // kept inside it, the row would be lost at once.
    writing([&] {
        transactions_->run([&] {
            // The lock comes before the read, so that of two starts the later one finds the row
            // the earlier one inserted.
            registers_->lockDevice(deviceId);
            found = registers_->getByDeviceId(deviceId);
            if (!found) inserted = registers_->insertPos(newRow("", std::nullopt, false));
        });
    });
    // Every start comes here first: the row it found is what the start's next
    // questions (configured? in session?) and the first sale read.
    if (found && kept_) kept_->keep(*found);
    // An inserted row is answered but not kept; the next getCurrent reads it.
    return inserted;
}

bool PosService::addUserInfo(const UserInfo& values) {
    const auto row = getCurrent();
    if (!row) return false;
    PosUpdate update;
    update.exchangeMoney = values.exchangeMoney;
    update.storeOpeningDate = values.storeOpeningDate;
    update.userId = values.userId;
    // The row read above, perhaps a kept copy, supplies only the id; none of its other values
    // enter the write.
    writing([&] { registers_->update(row->idRM, update); });
    return true;
}

void PosService::endSession() {
    const auto id = requireCurrent().idRM;
    writing([&] { registers_->clean(id); });
}

std::vector<std::string> PosService::getAllPosNo(int64_t storeId) {
    std::vector<std::string> names;
    for (const auto& row : registers_->getAll(storeId)) names.push_back(row.nameRM.value_or(""));
    return names;
}

std::vector<std::string> PosService::otherNames(int64_t storeId, const std::optional<PosDto>& own) {
    std::vector<std::string> names;
    for (const auto& row : registers_->getAll(storeId)) {
        // Left out so that a register set up again under its own number does not clash with
        // itself.
        if (own && row.idRM == own->idRM) continue;
        names.push_back(row.nameRM.value_or(""));
    }
    return names;
}

namespace {

bool staysInStore(const std::optional<PosDto>& row, int64_t storeId) {
    // An absent store id equals no number, so a row without a store never counts as staying.
    return row && row->isConfiguredRM && row->storeIdRM == storeId && !row->nameRM.value_or("").empty();
}

}  // namespace

std::string PosService::nextPosNo(int64_t storeId) {
    const auto row = getCurrent();
    if (staysInStore(row, storeId)) return *row->nameRM;
    // Only a proposal, made without a lock: another register may take the number before the setup,
    // which is why configPosInStore chooses again.
    return IDGenerator::getNextID(otherNames(storeId, row));
}

PosDto PosService::writeSetup(const std::optional<PosDto>& row, const std::string& name, int64_t storeId) {
    const auto others = otherNames(storeId, row);
    // Needs the store's lock, taken by setupUnderLocks; without it two registers could both find
    // the name free. The throw comes before either write.
    if (std::find(others.begin(), others.end(), name) != others.end()) throw PosNumberTakenError(name);
    if (!row) return registers_->insertPos(newRow(name, storeId, true));
    PosUpdate update;
    update.name = name;
    update.storeId = storeId;
    registers_->update(row->idRM, update);
    PosDto result = row->copyWith(name, storeId);
    // The update marked it configured; the answer says what is stored.
    result.isConfiguredRM = true;
    return result;
}

PosDto PosService::setupUnderLocks(int64_t storeId,
                                   const std::function<std::string(const std::optional<PosDto>& row)>& nameFor) {
    const std::string deviceId = device_->deviceId();
    PosDto result;
    writing([&] {
        transactions_->run([&] {
            // Both kinds of setup take the device's lock first and the store's second; opposite
            // orders could leave two setups waiting for each other.
            registers_->lockDevice(deviceId);
            registers_->lockStore(storeId);
            const auto row = registers_->getByDeviceId(deviceId);
            result = writeSetup(row, nameFor(row), storeId);
        });
    });
    return result;
}

PosDto PosService::configPos(const std::string& name, int64_t storeId) {
    return setupUnderLocks(storeId, [&name](const std::optional<PosDto>&) { return name; });
}

std::optional<PosDto> PosService::lockedCurrent() {
    const std::string deviceId = device_->deviceId();
    registers_->lockDevice(deviceId);
    return registers_->getByDeviceId(deviceId);
}

PosDto PosService::configPosInStore(int64_t storeId, const std::optional<std::string>& wanted) {
    return setupUnderLocks(storeId, [this, storeId, &wanted](const std::optional<PosDto>& row) {
        // Staying wins over `wanted`: a register numbered 3 in this store keeps 3 even when 5 is
        // asked for.
        if (staysInStore(row, storeId)) return *row->nameRM;
        if (wanted && !wanted->empty()) return *wanted;
        return IDGenerator::getNextID(otherNames(storeId, row));
    });
}

}  // namespace pos
