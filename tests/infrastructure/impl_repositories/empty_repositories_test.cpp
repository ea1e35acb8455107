/*
 * Checks, mostly at compile time, that the repository implementations fit the interfaces they are
 * used through. One constexpr template combines three type traits, and a static_assert per
 * implementation and interface pair applies it, so a mismatch stops the build before a test can
 * run. A single runtime test covers the remote order repository, whose one call exercised here is
 * expected to complete without throwing. No database or fixture is involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "infrastructure/impl_repositories/api_auth_repository_impl.h"
#include "infrastructure/impl_repositories/api_contract_repository_impl.h"
#include "infrastructure/impl_repositories/api_pos_repository_impl.h"
#include "infrastructure/impl_repositories/close_process_repository_impl.h"
#include "infrastructure/impl_repositories/customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_contract_repository_impl.h"
#include "infrastructure/impl_repositories/local_resource_repository_impl.h"
#include "infrastructure/impl_repositories/mock_auth_repository_impl.h"
#include "infrastructure/impl_repositories/mock_check_out_history_impl.h"
#include "infrastructure/impl_repositories/mock_comment_repository_impl.h"
#include "infrastructure/impl_repositories/mock_contract_repository_impl.h"
#include "infrastructure/impl_repositories/mock_history_repository_impl.h"
#include "infrastructure/impl_repositories/mock_pos_repository_impl.h"
#include "infrastructure/impl_repositories/mock_product_detail_repository_impl.h"
#include "infrastructure/impl_repositories/mock_user_repository_impl.h"
#include "infrastructure/impl_repositories/notification_repository_impl.h"
#include "infrastructure/impl_repositories/printer_repository_impl.h"
#include "infrastructure/impl_repositories/product_refund_repository_impl.h"
#include "infrastructure/impl_repositories/receipt_repository_impl.h"
#include "infrastructure/impl_repositories/register_sale_product_repository_impl.h"
#include "infrastructure/impl_repositories/remote_order_repository_impl.h"
#include "infrastructure/impl_repositories/roles_repository_impl.h"
#include "infrastructure/impl_repositories/supplier_repository_impl.h"

namespace pos {
namespace {

// Each is looked up by its interface, so it must be one and be creatable
// without arguments.
template <typename Impl, typename Interface>
constexpr bool registrable = std::is_base_of_v<Interface, Impl>&& std::is_default_constructible_v<Impl>&&
    std::has_virtual_destructor_v<Interface>;

// An abstract class is not default constructible, so these lines also fail when an implementation
// leaves a pure virtual method of its interface without an override. The virtual destructor is
// asked of the interface, because deleting an implementation through an interface pointer without
// one is undefined behaviour.
static_assert(registrable<ApiAuthRepositoryImpl, ApiAuthRepository>);
static_assert(registrable<ApiContractRepositoryImpl, ApiContractRepository>);
static_assert(registrable<ApiPosRepositoryImpl, ApiPosRepository>);
static_assert(registrable<CloseProcessRepositoryImpl, CloseProcessRepository>);
static_assert(registrable<CustomerRepositoryImpl, CustomerRepository>);
static_assert(registrable<LocalContractRepositoryImpl, LocalContractRepository>);
static_assert(registrable<LocalResourceRepositoryImpl, LocalResourceRepository>);
static_assert(registrable<MockAuthRepositoryImpl, MockAuthRepository>);
// The interface here carries no Mock prefix although the implementation does, so the pair cannot
// be derived from the class name.
static_assert(registrable<MockCheckOutHistoryImpl, CheckOutHistoryRepository>);
static_assert(registrable<MockCommentRepositoryImpl, MockCommentRepository>);
static_assert(registrable<MockContractRepositoryImpl, MockContractRepository>);
static_assert(registrable<MockHistoryRepositoryImpl, MockHistoryRepository>);
static_assert(registrable<MockPosRepositoryImpl, MockPosRepository>);
static_assert(registrable<MockProductDetailRepositoryImpl, ProductDetailRepository>);
static_assert(registrable<MockUserRepositoryImpl, MockUserRepository>);
static_assert(registrable<NotificationRepositoryImpl, NotificationRepository>);
static_assert(registrable<PrinterRepositoryImpl, PrinterRepository>);
// Implementation and interface differ in wording, Refund against Return; the second argument has
// to be the interface as it is declared.
static_assert(registrable<ProductRefundRepositoryImpl, ProductReturnRepository>);
static_assert(registrable<ReceiptRepositoryImpl, ReceiptRepository>);
static_assert(registrable<RegisterSaleProductRepositoryImpl, RegisteredSaleProductRepository>);
static_assert(registrable<RolesRepositoryImpl, RolesRepository>);
static_assert(registrable<SupplierRepositoryImpl, SupplierRepository>);
static_assert(registrable<RemoteOrderRepositoryImpl, RemoteOrderRepository>);

// The static_assert above covers the type alone; this test goes further and calls a method through
// the interface.
TEST(RemoteOrderRepositoryImpl, CreatingAnOrderDoesNothingAndSucceeds) {
    // This conversion needs an accessible, unambiguous base. std::is_base_of_v is also true for a
    // private base, so the trait alone would not prove it.
    std::unique_ptr<RemoteOrderRepository> repo = std::make_unique<RemoteOrderRepositoryImpl>();
    // The call goes through virtual dispatch, so it is the implementation's override that must not
    // throw.
    EXPECT_NO_THROW(repo->createNewOrder());
}

}  // namespace
}  // namespace pos
