#pragma once

#include <QPixmap>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

namespace ferrolink {

/// The busy indicator: a translucent disc, 132 by 132, with an orange ring and a triangle that
/// turns once every 1.1 s while it is shown, redrawn in steps of 12 degrees (some 27 frames a
/// second, which is smooth for the eye and light for the processor). When the operation moves
/// blocks, the ring fills as they complete and the count ("312 / 650") stands under the triangle.
/// For screen readers it is a progress bar whose name is the activity followed by " in progress"
/// and whose value is the blocks done of the blocks total.
class WorkingIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)

public:
    static constexpr int side = 132;

    explicit WorkingIndicator(QWidget* parent = nullptr);

    /// The word announced, e.g. "Reading".
    QString activity() const { return activity_; }
    void setActivity(const QString& activity);

    /// Blocks done of blocks total; no count while `total` is 0.
    void setProgress(int done, int total);
    int progressDone() const { return done_; }
    int progressTotal() const { return total_; }
    /// The count shown under the triangle, empty when there is none.
    QString countText() const;

    /// The triangle's angle in degrees.
    qreal rotation() const { return rotation_; }
    void setRotation(qreal degrees);
    /// Whether the triangle is turning.
    bool isTurning() const;

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The disc and the ring, drawn once.
    const QPixmap& face();

    QString activity_;
    int done_ = 0;
    int total_ = 0;
    qreal rotation_ = 0;
    int shownStep_ = 0;
    QPixmap face_;
    QPropertyAnimation turning_;
};

}  // namespace ferrolink
