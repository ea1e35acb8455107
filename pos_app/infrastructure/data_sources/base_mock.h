#pragma once

#include <memory>
#include <string>

#include "domain/core/date_time.h"
#include "domain/core/date_time_format.h"
#include "platform/fake_data_generator.h"

namespace pos {

// The base of the demonstration data sources: each makes one random row of
// type T per call, from the shared generator.
template <typename T>
class BaseMock {
public:
    explicit BaseMock(std::shared_ptr<FakeDataGenerator> generator = std::make_shared<FakeDataGenerator>())
        : generator_(std::move(generator)) {}
    virtual ~BaseMock() = default;

    virtual T generate() = 0;

    // "dd/MM/yyyy"
    static std::string dateFormat(const DateTime& value) { return DateTimeFormat::format(value, "dd/MM/yyyy"); }
    // "HH'h'mm", such as 09h05
    static std::string timeFormat(const DateTime& value) { return DateTimeFormat::format(value, "HH'h'mm"); }

protected:
    FakeDataGenerator& faker() { return *generator_; }

    // A moment in the years 2022 to 2024, register time.
    DateTime dateTimeIn2022To2024() {
        return DateTime::fromTimePoint(generator_->timeBetween(DateTime::local(2022, 1, 1).toTimePoint(),
                                                               DateTime::local(2025, 1, 1).toTimePoint()));
    }
    // Any time of a day.
    DateTime timeOfDay() {
        return DateTime::local(2024, 1, 1, static_cast<int>(generator_->integer(0, 23)),
                               static_cast<int>(generator_->integer(0, 59)));
    }

private:
    std::shared_ptr<FakeDataGenerator> generator_;
};

}  // namespace pos
