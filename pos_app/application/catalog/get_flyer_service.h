#pragma once

#include <exception>
#include <map>
#include <memory>

#include "domain/dtos/flyer_dto.h"
#include "domain/dtos/flyer_template.h"
#include "domain/repositories/flyer_repository.h"
#include "platform/clock.h"

namespace pos {

// The flyers could not be listed; the cause is in the debug log.
class GetFlyerException : public std::exception {
public:
    const char* what() const noexcept override { return "the flyers could not be read"; }
};

// Today's flyer of each flyer template, for the flyer dialog.
class GetFlyerService {
public:
    GetFlyerService(std::shared_ptr<FlyerRepository> flyers, std::shared_ptr<const Clock> clock)
        : flyers_(std::move(flyers)), clock_(std::move(clock)) {}

    // A template without a flyer in use today has no entry; of several, the
    // first one read wins. GetFlyerException on any failure, a flyer without
    // a template included.
    std::map<FlyerTemplate, FlyerDto> getAvailableFlyers();

private:
    std::shared_ptr<FlyerRepository> flyers_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
