#pragma once

namespace pos {

// What the withdrawal options dialog answers: money out of or into the till.
enum class WithdrawalOption { withdrawMoney, enterMoney };

}  // namespace pos
