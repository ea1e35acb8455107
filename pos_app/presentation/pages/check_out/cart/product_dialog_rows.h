#pragma once

#include <string>

class QWidget;

namespace pos {

class AppTextFormField;

// The pieces the row dialogs share: a value behind its grey label box, and a
// value field that only the keypad fills.
namespace product_dialog_rows {

// A label box, the value and, when given, a unit after it, in one row.
QWidget* row(const std::string& label, QWidget* value, int labelWidth, const std::string& unit = {});
// A one-line bold field, right-aligned; untouchable, so only the keypad changes it.
void keypadOnly(AppTextFormField* field);

}  // namespace product_dialog_rows
}  // namespace pos
