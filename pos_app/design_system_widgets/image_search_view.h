#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace pos {

class ProgressSpinner;

// A square product picture loaded from an address through a disk cache: a
// spinner while it loads, the missing-picture image when it cannot be loaded.
class ImageSearchView : public QWidget {
    Q_OBJECT
public:
    enum class Status { loading, loaded, failed };

    ImageSearchView(qreal size, const QString& imageUrl, QWidget* parent = nullptr);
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
    void finished();
    void setStatus(Status status);

    QPointer<QNetworkReply> reply_;
    ProgressSpinner* spinner_;
    QImage image_;
    Status status_ = Status::loading;
};

}  // namespace pos
