#pragma once

#include <QString>

class QLineEdit;

namespace pos {

// A number field that shows 0 starts a new number when a digit is typed: the
// 0 goes wherever the cursor stood, as the on-screen keypad does, so typing 2
// gives 2 and never 20. A field that shows any other number takes the digit
// as usual. The filter lives as long as the field.
void replaceZeroWhenTyped(QLineEdit* field);

// True when `text` shows a zero amount: digits, all of them 0, with "," between them.
bool showsZero(const QString& text);

}  // namespace pos
