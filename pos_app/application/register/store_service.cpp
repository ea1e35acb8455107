#include "application/register/store_service.h"

namespace pos {

StoreDto StoreService::getCurrent() { return getCurrentById(registers_->requireCurrent().storeIdRM.value_or(-1)); }

}  // namespace pos
