#pragma once

#include <functional>
#include <string>

#include "application/catalog/search_term_debounce.h"
#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

class CustomButton;

// What the product and the member finders share: a square, white-edged
// panel as large as the checkout's dialogs and a half again, with the title
// band, the search field, the table and "Cancel" and "Select" under it.
class FinderDialog : public ModalDialog {
    Q_OBJECT
protected:
    // The parts, top to bottom; `betweenFieldAndTable` is left out when null.
    struct Parts {
        std::string title;
        QWidget* searchField = nullptr;
        QWidget* betweenFieldAndTable = nullptr;
        QWidget* table = nullptr;
        CustomButton* cancel = nullptr;
        CustomButton* select = nullptr;
    };

    explicit FinderDialog(QWidget* context);

    // The waits the finder's holder asks for, on this dialog's timers.
    SearchTermDebounce::Delay delay();
    // "Select" with the configuration icon after its label.
    static CustomButton* makeSelectButton(std::function<void()> onPressed);
    // Lays the parts out; the buttons never take the focus from the search field.
    void layOut(const Parts& parts);
};

}  // namespace pos
