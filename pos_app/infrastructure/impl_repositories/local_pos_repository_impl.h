#pragma once

#include "domain/repositories/local_pos_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalPosRepositoryImpl : public LocalPosRepository {
public:
    explicit LocalPosRepositoryImpl(const ConnectionSource& connection) : registers_(connection) {}

    std::optional<PosDto> getByDeviceId(const std::string& deviceId) override;
    void lockDevice(const std::string& deviceId) override;
    void lockStore(int64_t storeId) override;
    PosDto getById(const std::string& id) override;
    std::vector<PosDto> getAll(int64_t storeId) override;
    PosDto insertPos(const PosDto& pos) override;
    void update(const std::string& id, const PosUpdate& values) override;
    void clean(const std::string& id) override;

    // "yyyy/MM/dd" as the timestamp text of that day at 00:00; RecordFormatError
    // for any other text or a day that does not exist.
    static std::string openingDay(const std::string& text);

private:
    std::vector<PosDto> readWhere(const std::string& column, const Json& value);

    LocalPosDataSource registers_;
};

}  // namespace pos
