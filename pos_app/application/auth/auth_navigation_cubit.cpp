#include "application/auth/auth_navigation_cubit.h"

#include "application/auth/saved_login.h"

namespace pos {

void AuthNavigationCubit::initialize(OnState onState, OnError onError) {
    calls_.run([registers = registers_] { return stateWithoutLogin(*registers); }, std::move(onState),
               std::move(onError));
}

void AuthNavigationCubit::resolveStartState(OnState onState, OnError onError) {
    calls_.run(
        [registers = registers_, local = local_] {
            if (readSavedLogin(*local) && registers->inSession()) return AuthNavigationState::authorized;
            return stateWithoutLogin(*registers);
        },
        std::move(onState), std::move(onError));
}

}  // namespace pos
