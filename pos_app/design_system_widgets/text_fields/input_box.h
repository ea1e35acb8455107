#pragma once

#include <QWidget>

namespace pos {

// The white box of an input with the theme's outline; the outline turns to the
// error colour while the input holds an error, and the box greys while disabled.
class InputBox : public QWidget {
    Q_OBJECT
public:
    explicit InputBox(QWidget* parent = nullptr);
    void setError(bool error);
    bool hasError() const { return error_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool error_ = false;
};

}  // namespace pos
