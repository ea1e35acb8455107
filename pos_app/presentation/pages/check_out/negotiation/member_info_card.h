#pragma once

#include <QWidget>

#include "domain/dtos/customer_dto.h"

namespace pos {

class ElidedText;

// The member of a negotiation: their type, rank (0 without one) and name,
// each on one line, cut with an ellipsis.
class MemberInfoCard : public QWidget {
    Q_OBJECT
public:
    explicit MemberInfoCard(const CustomerDto& member, QWidget* parent = nullptr);

    QString typeText() const;
    QString rankText() const;
    QString nameText() const;

private:
    QString type_;
    QString rank_;
    QString name_;
};

}  // namespace pos
