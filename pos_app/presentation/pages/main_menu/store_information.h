#pragma once

#include <QWidget>

class QAbstractButton;

namespace pos {

struct SessionScope;

// Route "StoreInformation": the store and its peripheral equipment, in two
// fields that nothing reads, and a button on to the checkout.
class StoreInformation : public QWidget {
    Q_OBJECT
public:
    explicit StoreInformation(const SessionScope& scope, QWidget* parent = nullptr);

    QAbstractButton* confirmationButton() const { return confirmation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* column_;
    QAbstractButton* confirmation_;
};

}  // namespace pos
