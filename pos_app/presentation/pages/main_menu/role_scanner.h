#pragma once

#include <QWidget>

class QAbstractButton;

namespace pos {

// Route "RoleScanner": asks for the manager's code; its button opens the
// store opening form in its navigator.
class RoleScanner : public QWidget {
    Q_OBJECT
public:
    explicit RoleScanner(QWidget* parent = nullptr);

    QAbstractButton* staffIdButton() const { return staffId_; }

private:
    QAbstractButton* staffId_;
};

// Route "StoreInformation": the store and its peripheral equipment, in two
// fields that nothing reads, and a button on to the checkout.
class StoreInformation : public QWidget {
    Q_OBJECT
public:
    explicit StoreInformation(QWidget* parent = nullptr);

    QAbstractButton* confirmationButton() const { return confirmation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* column_;
    QAbstractButton* confirmation_;
};

// The plain titles and buttons of these two screens.
struct MenuScreenParts {
    // A plain text with 24 pixels above and below.
    static QWidget* title(const QString& text);
    // A plain button at least 100 x 50 pixels, its label white at 26.
    static QAbstractButton* button(const QString& label);
};

}  // namespace pos
