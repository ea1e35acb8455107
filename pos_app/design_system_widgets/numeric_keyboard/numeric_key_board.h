#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QPointer>
#include <QWidget>

namespace pos {

class CustomButton;
class TextEditingController;

// The on-screen keypad: 7 8 9 AC / 4 5 6 Del / 1 2 3 OK / 0 00. It edits one
// controller's text, at its end: as a money input, whose text is always a whole
// amount in grouped digits, or as a plain digit pad whose keys an owner's
// handler takes. Amounts are int64_t; a key that would leave that range, or a
// text that is not an amount, is ignored.
class NumericKeyBoard : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TextEditingController* controller = nullptr;  // required; not owned
        bool isMoneyInput = false;
        std::function<void(const QString& key)> onKey;  // digit keys call it instead of editing
        std::function<void()> onActionKey;              // first, on OK and AC
        std::function<void()> onOk;
        std::function<void()> onDelete;  // instead of the keypad's own deleting
        std::function<void()> onClear;   // instead of emptying the text
        int maxLength = 12;              // the most digits of a money input
    };

    explicit NumericKeyBoard(Params params, QWidget* parent = nullptr);

    // The text after digit key `key` ("0" to "9" or "00"); none when the key is ignored.
    static std::optional<QString> enterDigits(const QString& text, const QString& key, bool isMoneyInput,
                                              int maxLength);
    // The text after Del.
    static QString deleteLast(const QString& text, bool isMoneyInput);

    // The key labelled `label` ("7", "00", "AC", "Del", "OK").
    CustomButton* key(const QString& label) const;
    // The side of one key for the keypad's current size.
    qreal keySide() const;

    QSize sizeHint() const override { return QSize(400, 470); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pressDigit(const QString& key);
    void pressDelete();
    void pressClear();
    void pressOk();
    void placeKeys();
    void styleKeys(qreal side);

    Params params_;
    QPointer<TextEditingController> controller_;
    std::map<QString, CustomButton*> keys_;
};

}  // namespace pos
