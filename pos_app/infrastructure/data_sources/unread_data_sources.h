#pragma once

#include "infrastructure/data_sources/local_data_source.h"

namespace pos {

// The data sources of tables whose rows the register never reads as records:
// they create their table and take row maps for the table operations.
using LocalUserDataSource = LocalDataSource<Json, local_tables::upUsers>;
using LocalCategoryDataSource = LocalDataSource<Json, local_tables::categories>;
using CategoryProductLinksDataSource = LocalDataSource<Json, local_tables::categoryProductLinks>;
using LocalCustomerPointHistoriesDataSource = LocalDataSource<Json, local_tables::customerPointHistories>;
using LocalCustomerPointHistoriesCustomerLinks =
    LocalDataSource<Json, local_tables::customerPointHistoriesCustomerLinks>;
using LocalOrderFlyerLinkDataSource = LocalDataSource<Json, local_tables::orderFlyerLinks>;

}  // namespace pos
