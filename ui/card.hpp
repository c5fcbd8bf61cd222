#pragma once

#include <QFrame>

namespace ferrolink {

/// A rounded panel: faint (a light wash of the text colour with a thin outline, for the main
/// bar and the advanced section) or solid (the window colour, for the result card).
class Card : public QFrame {
    Q_OBJECT
public:
    enum class Fill { faint, solid };
    explicit Card(Fill fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill fill_;
};

}  // namespace ferrolink
