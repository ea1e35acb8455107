/*
 * Gives the screens their one shared print manager and hands the text fields their test codes. The
 * two functions don't depend on each other: the first just leaves a factory with the registry, the
 * second takes effect at once.
 */
#include "shell/screen_registrations.h"

#include <memory>

#include "application/printing/receipt_data_source.h"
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
    // The lookups run when the factory does, so the services named here may be registered after
    // this call but must be there at the first use.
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

void ScreenRegistrations::installControlSources(const ProgramSettings& settings, const std::string& environment) {
    // The braces fill the codes by position: customer, staff, product.
    TestInputCodes::active() = TestInputCodes::forEnvironment(
        environment, TestInputCodes{settings.testCustomerCode, settings.testStaffCode, settings.testProductCode});
}

}  // namespace pos
