#pragma once

#include "presentation/pages/app/session_scope.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/settings/settings_scope.h"
#include "presentation/pages/store_operation/store_day_scope.h"

namespace pos {

// Every feature's scope, as the shell builds them once start-up has run; the
// application screen hands each page its own.
struct FeatureScopes {
    SessionScope session;
    CheckOutScope checkOut;
    StoreDayScope storeDay;
    SettingsScope settings;
};

}  // namespace pos
