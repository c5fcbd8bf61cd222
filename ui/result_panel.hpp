#pragma once

#include <QLabel>
#include <QWidget>

namespace ferrolink {

class Card;
class ProminentButton;
class SymbolLabel;

/// The result of a pass, over the window dimmed by black at 48 % opacity: a card with a symbol,
/// a bold title ("Read Failed" in red, or "Complete" in green), the message (at most 380 wide)
/// and one "OK" button, which Return also presses. The card's accessible name is its title and
/// its description the message.
class ResultPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { readFailure, programComplete };

    explicit ResultPanel(QWidget* parent = nullptr);

    /// Shows `kind` with `message` over the parent, covering it.
    void present(Kind kind, const QString& message);

    Kind kind() const { return kind_; }
    QString title() const;
    QString message() const;
    ProminentButton& okButton() const { return *ok_; }

signals:
    /// "OK" was pressed.
    void acknowledged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coverParent();
    /// Leaves the symbol out when the card would not fit the window with it.
    void fitCard();

    Kind kind_ = Kind::readFailure;
    Card* card_;
    SymbolLabel* symbol_;
    QLabel* title_;
    QLabel* message_;
    ProminentButton* ok_;
};

}  // namespace ferrolink
