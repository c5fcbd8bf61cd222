#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "workspace/content_state.hpp"

namespace ferrolink {

class Card;
class ProminentButton;
class SymbolLabel;

/// The result of a pass, over the window dimmed by black at 48 % opacity: a card with a symbol,
/// a bold title (a read failure's in red, a completed write's in green), the message (at most 380
/// wide) and one "OK" button, which has the focus and which Return presses. The card's accessible
/// name is its title and its description the message. A read that could not open the cable also
/// offers "Cable Check…" beside "OK".
class ResultPanel : public QWidget {
    Q_OBJECT
public:
    using Kind = ResultPanelContent::Kind;

    explicit ResultPanel(QWidget* parent = nullptr);

    /// Shows `content` over the parent, covering it; nothing changes when it shows already.
    void present(const ResultPanelContent& content);

    Kind kind() const { return content_.kind; }
    QString title() const;
    QString message() const;
    ProminentButton& okButton() const { return *ok_; }
    QPushButton& cableCheckButton() const { return *cableCheck_; }

signals:
    /// "OK" was pressed.
    void acknowledged();
    /// "Cable Check…" was pressed.
    void cableCheckRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coverParent();
    /// Leaves the symbol out when the card would not fit the window with it.
    void fitCard();

    ResultPanelContent content_;
    Card* card_;
    SymbolLabel* symbol_;
    QLabel* title_;
    QPushButton* cableCheck_;
    QLabel* message_;
    ProminentButton* ok_;
};

}  // namespace ferrolink
