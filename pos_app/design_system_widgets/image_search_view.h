#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace pos {

class ProgressSpinner;

// A product picture loaded from an address through a disk cache: a spinner
// while it loads, the missing-picture image when it cannot be loaded.
class ImageSearchView : public QWidget {
    Q_OBJECT
public:
    enum class Status { loading, loaded, failed };

    // A square picture with a small margin.
    ImageSearchView(qreal size, const QString& imageUrl, QWidget* parent = nullptr);
    // A picture covering the whole box, its corners rounded by `cornerRadius`.
    ImageSearchView(QSize size, qreal cornerRadius, const QString& imageUrl, QWidget* parent = nullptr);
    ~ImageSearchView() override;

    Status status() const { return status_; }

    // The loader shared by every picture; its cache lives in the user's cache folder.
    static QNetworkAccessManager& network();

signals:
    void statusChanged(pos::ImageSearchView::Status status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load(const QString& imageUrl);
    void finished();
    void setStatus(Status status);

    QPointer<QNetworkReply> reply_;
    ProgressSpinner* spinner_;
    QImage image_;
    Status status_ = Status::loading;
    qreal cornerRadius_ = 0;
    bool padded_ = true;
};

}  // namespace pos
