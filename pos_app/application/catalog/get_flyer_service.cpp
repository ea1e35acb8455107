/*
 * Reads the flyers in use at the clock's current time and keys them by template; a standard
 * exception on the way is logged and replaced by GetFlyerException.
 */
#include "application/catalog/get_flyer_service.h"

#include <stdexcept>
#include <string>

#include "platform/debug_log.h"

namespace pos {

std::map<FlyerTemplate, FlyerDto> GetFlyerService::getAvailableFlyers() {
    try {
        std::map<FlyerTemplate, FlyerDto> byTemplate;
        for (const auto& flyer :
             flyers_->getBetweenStartOfUseDateAndEndOfUseDate(DateTime::fromTimePoint(clock_->now()))) {
            // Tested before the dereference below. The throw lands in this method's own catch, so
            // one such flyer fails the whole list.
            if (!flyer.flyerTemplateRM)
                throw std::invalid_argument("flyer " + std::to_string(flyer.idRM) + " has no template");
            byTemplate.emplace(*flyer.flyerTemplateRM, flyer);
        }
        return byTemplate;
    } catch (const std::exception& e) {
        debugLog()->error("the flyers of the day could not be read: {}", e.what());
        throw GetFlyerException();
    }
}

}  // namespace pos
