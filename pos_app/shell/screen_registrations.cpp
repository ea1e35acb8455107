#include "shell/screen_registrations.h"

#include <memory>

#include "application/printing/receipt_data_source.h"
#include "application/register/store_service.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "design_system_widgets/text_fields/test_input_codes.h"
#include "domain/repositories/coupon_picture_source.h"
#include "platform/clock.h"
#include "platform/print_server.h"
#include "platform/store_worker.h"
#include "presentation/pages/print_invoice/plain_print_dialogs.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "startup/program.h"

namespace pos {

void ScreenRegistrations::initialize(ServiceRegistry& registry) {
    registry.registerLazySingleton<PrintInvoiceManagement>([](ServiceRegistry& r) {
        PrintInvoiceServices services;
        services.data = r.getShared<ReceiptDataSource>();
        services.printServer = r.getShared<PrintServer>();
        services.pictures = r.getShared<CouponPictureSource>();
        services.dataWorker = r.getShared<StoreWorker>();
        services.printWorker = r.getShared<PrintWorker>();
        services.dialogs = std::make_shared<PlainPrintDialogs>();
        services.clock = r.getShared<Clock>();
        return std::make_shared<PrintInvoiceManagement>(std::move(services));
    });
}

void ScreenRegistrations::installControlSources(ServiceRegistry& registry, const ProgramSettings& settings,
                                                const std::string& environment) {
    AppBarSources& bar = AppBarSources::app();
    bar.clock = registry.getShared<Clock>();
    // The register's own store: the repository's "current" store is only a
    // placeholder. The services are looked up at each bar, on the UI thread.
    bar.storeName = [&registry](QObject* context, AppBarSources::NameCallback done) {
        const auto stores = registry.getShared<StoreService>();
        AppBarSources::fromReader(registry.getShared<StoreWorker>(), [stores] {
            return stores->getCurrent().nameRM.value_or(std::string());
        })(context, std::move(done));
    };
    TestInputCodes::active() = TestInputCodes::forEnvironment(
        environment, TestInputCodes{settings.testCustomerCode, settings.testStaffCode, settings.testProductCode});
}

}  // namespace pos
