#pragma once

#include <QWidget>

class QAbstractButton;

namespace pos {

struct SessionScope;

// Route "RoleScanner": asks for the manager's code; its button opens the
// store opening form in its navigator.
class RoleScanner : public QWidget {
    Q_OBJECT
public:
    explicit RoleScanner(const SessionScope& scope, QWidget* parent = nullptr);

    QAbstractButton* staffIdButton() const { return staffId_; }

private:
    QAbstractButton* staffId_;
};

}  // namespace pos
