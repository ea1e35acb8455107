#pragma once

#include <QObject>
#include <QString>

namespace pos {

// The text of an input, shared between the field that shows it and the code
// that edits it (the on-screen keypad, the screens). Setting an equal text
// changes nothing and notifies nobody.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString& text = QString(), QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString& text);

private:
    QString text_;
};

}  // namespace pos
