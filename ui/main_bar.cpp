/*
 * Builds the bar's widgets once and then mirrors the workspace model in render(). User choices
 * flow back through radioTypeChosen, cableChosen and the announce toggle into WorkspaceModel
 * setters. render and renderCables block widget signals while writing, so showing a value is never
 * taken as a new choice. Read and Program get their text and enabled state from their bound
 * actions; render sets only their default flag and Program's pulse.
 */
#include "ui/main_bar.hpp"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/colors.hpp"
#include "ui/prominent_button.hpp"
#include "ui/symbols.hpp"
#include "ui/window_actions.hpp"
#include "workspace/content_state.hpp"
#include "workspace/picker_entries.hpp"
#include "workspace/workspace_model.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

constexpr int radioTypeWidth = 125;
constexpr int cableWidth = 250;
constexpr int stageMinimumWidth = 220;

/// Gives `picker` the name `label` everywhere: as its accessible name, its tooltip and a label
/// that labels it (on Linux the accessible name of a picker is its current entry and its label
/// tells its purpose), whose mnemonic is marked by "&" in `label`. The label is returned, for the
/// layout to show or to keep hidden.
QLabel* nameLabel(QComboBox& picker, const QString& label) {
    // The "&" is stripped for the accessible name and tooltip but kept in the label's text, so
    // screen readers hear "Radio type" while the label still carries its mnemonic.
    QString name = label;
    name.remove(QLatin1Char('&'));
    picker.setAccessibleName(name);
    picker.setToolTip(name);
    auto* buddy = new QLabel(label);
    buddy->setBuddy(&picker);
    return buddy;
}

QFont captionFont(const QFont& base) {
    QFont font = base;
    // Captions are 85 % of the base size; a 10 pt base gives 8.5 pt.
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

}  // namespace

MainBar::MainBar(WorkspaceModel& workspace, WindowActions& actions, QWidget* parent)
    : Card(Card::Fill::faint, parent),
      workspace_(workspace),
      activity_(new QLabel),
      status_(new QLabel),
      radioType_(new QComboBox),
      cable_(new QComboBox),
      announce_(new QCheckBox(QStringLiteral("C&hannel Announce"))),
      read_(new ProminentButton(actions.action(Command::readRadio).text())),
      program_(new ProminentButton(actions.action(Command::program).text())) {
    setObjectName(QStringLiteral("mainBar"));

    // The stage block.
    auto* stageTitle = new QLabel(QStringLiteral("PROGRAM RADIO"));
    QFont headline = stageTitle->font();
    headline.setWeight(QFont::DemiBold);
    headline.setPointSizeF(headline.pointSizeF() * 1.1);
    stageTitle->setFont(headline);
    QFont captionBold = captionFont(font());
    captionBold.setWeight(QFont::DemiBold);
    activity_->setFont(captionBold);
    activity_->setObjectName(QStringLiteral("activityLabel"));
    status_->setFont(captionFont(font()));
    status_->setWordWrap(true);
    status_->setObjectName(QStringLiteral("stageStatus"));
    status_->setMinimumWidth(stageMinimumWidth);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(
        new SymbolLabel(Symbol::cableConnector, palette().color(QPalette::WindowText), 18));
    titleRow->addWidget(stageTitle);
    titleRow->addSpacing(4);
    titleRow->addWidget(activity_);
    titleRow->addStretch();

    auto* stage = new QVBoxLayout;
    stage->setSpacing(3);
    stage->addLayout(titleRow);
    stage->addWidget(status_);

    // The pickers.
    for (const RadioTypeEntry& entry : radioTypeEntries()) {
        // The model is stored as an int in the item data; an entry with no model stores an invalid
        // QVariant, which radioTypeChosen turns back into std::nullopt.
        radioType_->addItem(entry.text,
                            entry.model ? QVariant(static_cast<int>(*entry.model)) : QVariant());
    }
    radioType_->setFixedWidth(radioTypeWidth);
    cable_->setFixedWidth(cableWidth);

    announce_->setToolTip(QStringLiteral(
        "When checked, the radio announces channel changes. Unchecked keeps them silent."));
    announce_->setAccessibleDescription(announce_->toolTip());

    // Both buttons keep one width whatever their label says.
    read_->setObjectName(QStringLiteral("readButton"));
    // A temporary button measures the reading label, and the width is fixed at the wider of the
    // two, so Read does not resize when its action's text changes to that label.
    read_->setFixedWidth(
        std::max(read_->sizeHint().width(),
                 ProminentButton(WorkspaceTexts::readingLabel()).sizeHint().width()));
    program_->setObjectName(QStringLiteral("programButton"));
    program_->setTint(Colors::green());

    auto* layout = new QHBoxLayout(this);
    // The radio type's label shows beside it; the cable picker's label names it for screen
    // readers only, its entries (device names) say enough on the screen.
    QLabel* radioTypeLabel = nameLabel(*radioType_, QStringLiteral("Radio &type"));
    QLabel* cableLabel = nameLabel(*cable_, QStringLiteral("Programming cable"));
    // Kept in the layout only so the bar owns it; a hidden widget takes no room in the row.
    cableLabel->hide();
    layout->addWidget(cableLabel);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(8);
    // Stretch factor 1 gives all spare width to the stage block; the pickers and buttons keep
    // their fixed or hinted widths.
    layout->addLayout(stage, 1);
    layout->addWidget(radioTypeLabel);
    layout->addWidget(radioType_);
    layout->addSpacing(4);
    layout->addWidget(cable_);
    layout->addSpacing(4);
    layout->addWidget(announce_);
    layout->addWidget(read_);
    layout->addWidget(program_);

    // activated fires only for the user's choices, not for setCurrentIndex calls made by render.
    connect(radioType_, &QComboBox::activated, this, &MainBar::radioTypeChosen);
    connect(cable_, &QComboBox::activated, this, &MainBar::cableChosen);
    connect(announce_, &QCheckBox::toggled, this,
            [this](bool checked) { workspace_.setChannelAnnounceEnabled(checked); });
    WindowActions::bind(*read_, actions.action(Command::readRadio));
    WindowActions::bind(*program_, actions.action(Command::program));
    render();
}

void MainBar::radioTypeChosen(int index) {
    const QVariant value = radioType_->itemData(index);
    workspace_.chooseRadioModel(
        value.isValid() ? std::optional(static_cast<RadioModel>(value.toInt())) : std::nullopt);
    // A refused choice shows the model that stays.
    render();
}

void MainBar::cableChosen(int index) {
    // Hands the model the path stored as item data, not the shown text.
    workspace_.setAutoPort(cable_->itemData(index).toString());
}

void MainBar::renderCables() {
    const QSignalBlocker blocker(cable_);
    const std::vector<CableEntry> entries = workspace_.cableEntries();
    // The list is rebuilt only when the count, or the text, path or tooltip of some entry,
    // differs; with two entries where only the second's path changed, the check fails at i = 1 and
    // everything is cleared and refilled.
    bool same = cable_->count() == static_cast<int>(entries.size());
    for (std::size_t i = 0; same && i < entries.size(); ++i) {
        const int item = static_cast<int>(i);
        same = cable_->itemText(item) == entries[i].text &&
               cable_->itemData(item).toString() == entries[i].path &&
               cable_->itemData(item, Qt::ToolTipRole).toString() == entries[i].stableName;
    }
    if (!same) {
        cable_->clear();
        for (const CableEntry& entry : entries) {
            cable_->addItem(entry.text, entry.path);
            // An entry without a stable name gets no tooltip, which reads back as an empty string
            // and so still matches in the comparison above.
            if (!entry.stableName.isEmpty()) {
                cable_->setItemData(cable_->count() - 1, entry.stableName, Qt::ToolTipRole);
            }
        }
    }
    // An autoPort that matches no entry shows the first entry without changing the model's value,
    // since signals are blocked and setAutoPort is not called.
    const int chosen = cable_->findData(workspace_.values().autoPort);
    cable_->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

void MainBar::render() {
    const WorkspaceValues& values = workspace_.values();
    // Qualified because the member activityLabel() hides the free function; with no activity the
    // label is emptied and hidden.
    const auto activity = ferrolink::activityLabel(values);
    activity_->setText(activity.value_or(QString()));
    activity_->setVisible(activity.has_value());
    status_->setText(stageStatus(values));

    {
        const QSignalBlocker blocker(radioType_);
        const auto model = values.selectedRadioModel;
        // findData gives -1 when the chosen model has no entry, which leaves the picker with no
        // current item; with no model the first entry is shown.
        radioType_->setCurrentIndex(model ? radioType_->findData(static_cast<int>(*model)) : 0);
    }
    radioType_->setEnabled(radioTypePickerEnabled(values));
    renderCables();
    {
        // toggled also fires on setChecked, so without the blocker this would write the value back
        // into the workspace.
        const QSignalBlocker blocker(announce_);
        announce_->setChecked(values.channelAnnounceEnabled);
    }

    // Text and enabled state come with the buttons' actions.
    read_->setDefault(commandState(values, Command::readRadio).isDefault);
    program_->setDefault(commandState(values, Command::program).isDefault);
    // setPulsing ignores a repeated value, so calling it on every render does not restart the
    // beat.
    program_->setPulsing(canAdvance(values));
}

}  // namespace ferrolink
