#pragma once

#include <functional>

#include <QWidget>

namespace pos {

class AppTextFormField;
class TextEditingController;

// A titled row: the title in the left three tenths, the field in the rest. It
// owns the controller it is given and deletes it when it goes.
class CommonTextField : public QWidget {
    Q_OBJECT
public:
    CommonTextField(const QString& title, const QString& hint, TextEditingController* controller,
                    QWidget* parent = nullptr);

    AppTextFormField* field() const { return field_; }

private:
    AppTextFormField* field_;
};

// A search field with a button beside it; the button hands the field's current
// text to `onSubmitted`. It owns the controller it is given.
class SearchBox : public QWidget {
    Q_OBJECT
public:
    SearchBox(std::function<void(const QString&)> onChanged, std::function<void(const QString&)> onSubmitted,
              const QString& buttonLabel, TextEditingController* controller, QWidget* parent = nullptr);

    AppTextFormField* field() const { return field_; }
    QWidget* button() const { return button_; }

private:
    AppTextFormField* field_;
    QWidget* button_;
};

// A focus holder around a page that lets every key go on to the controls and
// shortcuts above it.
class IgnoreFocusWidget : public QWidget {
    Q_OBJECT
public:
    explicit IgnoreFocusWidget(QWidget* child, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace pos
