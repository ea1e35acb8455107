#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The texts of the opening app bar: the register's store and the user
// logged in on it.
struct AppBarOpeningProcessState {
    std::string storeCode;
    std::string storeName;
    std::string nameUser;

    // "AppBarOpeningProcessState(storeCode: S001, storeName: 本店, nameUser: )".
    std::string describe() const;
    bool operator==(const AppBarOpeningProcessState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const AppBarOpeningProcessState& state) {
    return out << state.describe();
}

// Reads the register's store and user once, when the bar is set up; the
// texts stay as they are while the bar is shown. Without a register row or
// its store the texts stay empty.
class AppBarOpeningProcessCubit : public StateHolder<AppBarOpeningProcessState> {
public:
    struct Services {
        std::shared_ptr<PosService> registers;
        std::shared_ptr<StoreService> stores;
        std::shared_ptr<UserService> users;
    };

    // Starts reading at once.
    AppBarOpeningProcessCubit(Services services, BackgroundCalls calls);

    void getStoreAndUser();

private:
    Services services_;
    BackgroundCalls calls_;
    // Last: closed first, so no read comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
